#pragma once
// The app's folders. Set once at start-up (from the command line) before
// anything reads them.
//   content root   --content; else $QR_CONTENT; else <exe>/../share/<app folder>
//                  (installed); else a content/ folder at or above the working
//                  folder or the executable; else the source tree's content/
//   persistent     $XDG_DATA_HOME/<app folder> (~/.local/share/<app folder>), or --data-dir
//   cache          $XDG_CACHE_HOME/<app folder> (~/.cache/<app folder>)
//   package        <content>/Package: files of the app package ("/SdkConfig.json")
//   extra roots    --content-extra DIR (repeatable): further content roots in
//                  the same layout (Scenes/, Resources/, Package/), searched
//                  in the order given and all before the content root
#include <string>
#include <vector>

namespace engine {

class AppPaths {
public:
    static void Configure(const std::string& contentRoot, const std::string& dataDir = "",
                          const std::string& cacheDir = "");
    static const std::string& ContentRoot();
    // Adds a root searched before the content root (after those added
    // earlier). Configure forgets them.
    static void AddExtraContentRoot(const std::string& root);
    // The extra roots in search order, then the content root.
    static std::vector<std::string> ContentRoots();
    static const std::string& PersistentDataPath();
    static const std::string& TemporaryCachePath();
    static std::string PackagePath();       // <content>/Package
    static std::string StreamingAssetsPath() { return PackagePath(); }
    static std::string DefaultDataDir();
    static std::string DefaultCacheDir();
    // The content root found next to the executable's source tree or the
    // working directory, used when --content is not given.
    static std::string FindDefaultContentRoot();
    // Creates the folder (and parents); false when that fails.
    static bool EnsureDir(const std::string& path);
};

}  // namespace engine
