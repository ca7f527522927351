/*
 * Builds every asset pack location by joining a root, the caller's short path and an extension.
 * The download root lives in the shared static urlRoot, which starts from the build setting and
 * changes for later calls when SetDownloadHost accepts a host. The local forms ask AppPaths for
 * their folder on each call and keep no state.
 */
#include "assets/AssetPath_C.h"

#include "BuildSettings.h"

#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"

#include <cctype>

namespace pellum::common {

// The patterns are plain concatenation: a folder that happens to contain
// "{0}" or braces must not be taken as part of a format string.
namespace {
std::string RootFor(const std::string& host) { return "http://" + host + "/resdown/Assetbundles"; }
}  // namespace

// Filled by a run-time initialiser, so static initialisers in other source files must not read it.
std::string AssetPath_C::urlRoot = RootFor(buildsettings::kAssetUrlHost);

void AssetPath_C::SetDownloadHost(const std::string& hostPort) {
    // The slash is not on the list, so a value with a scheme or a path is refused whole and
    // urlRoot stays as it was. Colon and square brackets allow a port and bracketed IPv6 hosts.
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : hostPort)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') {
            engine::Log::Warning("Download host \"" + hostPort + "\" ignored: give HOST or HOST:PORT");
            return;
        }
    urlRoot = RootFor(hostPort.empty() ? std::string(buildsettings::kAssetUrlHost) : hostPort);
}

// The dot is added here, so ext comes without one: "/Scene/Level-1-1" with "assetbundle" ends in
// "/Scene/Level-1-1.assetbundle".
std::string AssetPath_C::GetWWWAssetPath(const std::string& shortUrl, const std::string& ext) {
    return urlRoot + shortUrl + "." + ext;
}

std::string AssetPath_C::GetCachedAssetUrl(const std::string& shortUrl) {
    return "file:///" + engine::AppPaths::PersistentDataPath() + "/AssetBundles" + shortUrl + ".assetbundle";
}

std::string AssetPath_C::GetTempAssetUrl(const std::string& shortUrl) {
    return "file:///" + engine::AppPaths::TemporaryCachePath() + "/AssetBundles" + shortUrl + ".assetbundle";
}

std::string AssetPath_C::GetCachedAssetFolder(const std::string& shortFolder) {
    return engine::AppPaths::PersistentDataPath() + "/AssetBundles" + shortFolder;
}

std::string AssetPath_C::GetCachedAssetPath(const std::string& shortUrl) {
    return engine::AppPaths::PersistentDataPath() + "/AssetBundles" + shortUrl + ".assetbundle";
}

std::string AssetPath_C::GetTempAssetPath(const std::string& shortUrl) {
    return engine::AppPaths::TemporaryCachePath() + "/AssetBundles" + shortUrl + ".assetbundle";
}

std::string AssetPath_C::GetTempAssetFolder() { return engine::AppPaths::TemporaryCachePath() + "/AssetBundles"; }

std::string AssetPath_C::GetStreamingAssetUrl(const std::string& shortUrl) {
    // In a jar URL "!/" separates the archive's own path from the entry inside it.
    return "jar:file://" + engine::AppPaths::PackagePath() + "!/assets/AssetBundles" + shortUrl + ".assetbundle";
}

}  // namespace pellum::common
