#pragma once
// Folder names of the resource store and the file and URL forms of asset
// pack paths. A folder name ends in "/" and goes straight in front of an
// asset name: "UI/" + "UI_Main". `shortUrl` is a relative path beginning
// with "/" ("/Scene/Level-1-1"). Folders come from engine::AppPaths:
// persistent = the writable data folder, cache = the temporary cache folder,
// package = the installed package's files.
#include <string>

namespace pellum::common {

class AssetPath_C {
public:
    static inline const std::string Prefix = "Assets/";
    static inline const std::string DefaultPath = "";
    static inline const std::string UIPath = "UI/";
    static inline const std::string TexturePath = "Texture/";
    static inline const std::string AudioPath = "Audio/";
    static inline const std::string InteractPath = "Interact/";
    static inline const std::string EffectPath = "Effect/";
    static inline const std::string PlayerPath = "Player/";
    // "http://" + host + "/resdown/Assetbundles"; host is the build setting
    // ASSET_URL_HOST unless SetDownloadHost gave another.
    static std::string urlRoot;
    // "host" or "host:port"; "" restores the build setting. A value with
    // other characters is logged and ignored.
    static void SetDownloadHost(const std::string& hostPort);

    // urlRoot + shortUrl + "." + ext.
    static std::string GetWWWAssetPath(const std::string& shortUrl, const std::string& ext);
    // "file:///" + persistent + "/AssetBundles" + shortUrl + ".assetbundle".
    static std::string GetCachedAssetUrl(const std::string& shortUrl);
    // "file:///" + cache + "/AssetBundles" + shortUrl + ".assetbundle".
    static std::string GetTempAssetUrl(const std::string& shortUrl);
    // persistent + "/AssetBundles" + shortFolder.
    static std::string GetCachedAssetFolder(const std::string& shortFolder);
    // persistent + "/AssetBundles" + shortUrl + ".assetbundle".
    static std::string GetCachedAssetPath(const std::string& shortUrl);
    // cache + "/AssetBundles" + shortUrl + ".assetbundle".
    static std::string GetTempAssetPath(const std::string& shortUrl);
    // cache + "/AssetBundles".
    static std::string GetTempAssetFolder();
    // "jar:file://" + package + "!/assets/AssetBundles" + shortUrl + ".assetbundle".
    static std::string GetStreamingAssetUrl(const std::string& shortUrl);
};

}  // namespace pellum::common
