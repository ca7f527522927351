/*
 * Works out where the content, data and cache folders are and keeps the answers in one shared
 * record. Configure fills the three paths together and leaves none of them empty, so an empty one
 * means it has not run yet; the getters then run it themselves with the defaults. Extra roots live
 * in the same record and are cleared by Configure, so add them after it.
 */
#include "engine/resources/AppPaths.h"

#include "engine/core/AppInfo.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {
// The folder name of the app's data, cache and installed content.
const std::string& AppFolder() { return AppInfo::Current().folder; }
struct Paths {
    std::string content, data, cache;
    std::vector<std::string> extra;
};
Paths& P() {
    static Paths p;
    return p;
}
std::string Home() {
    const char* h = std::getenv("HOME");
    // An empty HOME counts as unset, as do the empty XDG variables below.
    return h && *h ? h : "/tmp";
}
}  // namespace

std::string AppPaths::DefaultDataDir() {
    const char* x = std::getenv("XDG_DATA_HOME");
    std::string base = x && *x ? x : Home() + "/.local/share";
    return base + "/" + AppFolder();
}

std::string AppPaths::DefaultCacheDir() {
    const char* x = std::getenv("XDG_CACHE_HOME");
    std::string base = x && *x ? x : Home() + "/.cache";
    return base + "/" + AppFolder();
}

std::string AppPaths::FindDefaultContentRoot() {
    // Taken as it stands, without looking for a Scenes folder in it.
    if (const char* env = std::getenv("QR_CONTENT"); env && *env) return env;
    std::error_code ec;
    // Asking for Scenes passes over an unrelated folder that happens to be called content.
    auto isContent = [&ec](const fs::path& p) { return fs::is_directory(p / "Scenes", ec); };
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Installed: <prefix>/bin/<game> beside <prefix>/share/<app folder>.
    if (!exe.empty()) {
        // For /usr/bin/game this goes up to /usr and looks at /usr/share/<app folder>.
        fs::path shared = exe.parent_path().parent_path() / "share" / AppFolder();
        if (isContent(shared)) return shared.string();
    }
    // A build inside the source tree, or a run from the source tree.
    std::vector<fs::path> starts = {fs::current_path(ec)};
    if (!exe.empty()) starts.push_back(exe.parent_path());
    // Tries each start and up to four of its parents, the working folder first. From /a/b/c it
    // looks for content in /a/b/c, /a/b, /a and /, then stops because the parent of / is / itself.
    for (fs::path p : starts)
        for (int up = 0; up < 5 && !p.empty(); ++up, p = p.parent_path()) {
            if (isContent(p / "content")) return (p / "content").string();
            if (p == p.parent_path()) break;
        }
#ifdef QR_SOURCE_CONTENT_DIR
    // A build outside the source tree, started from anywhere: the source
    // tree it was built from.
    if (isContent(QR_SOURCE_CONTENT_DIR)) return QR_SOURCE_CONTENT_DIR;
#endif
    // Nothing was found: a path relative to the working folder, which may not exist.
    return "content";
}

void AppPaths::Configure(const std::string& contentRoot, const std::string& dataDir, const std::string& cacheDir) {
    P().content = contentRoot.empty() ? FindDefaultContentRoot() : contentRoot;
    P().data = dataDir.empty() ? DefaultDataDir() : dataDir;
    P().cache = cacheDir.empty() ? DefaultCacheDir() : cacheDir;
    P().extra.clear();
}

void AppPaths::AddExtraContentRoot(const std::string& root) {
    if (!root.empty()) P().extra.push_back(root);
}

std::vector<std::string> AppPaths::ContentRoots() {
    std::vector<std::string> roots = P().extra;
    roots.push_back(ContentRoot());
    return roots;
}

const std::string& AppPaths::ContentRoot() {
    if (P().content.empty()) Configure("");
    return P().content;
}
const std::string& AppPaths::PersistentDataPath() {
    if (P().data.empty()) Configure(P().content);
    return P().data;
}
const std::string& AppPaths::TemporaryCachePath() {
    if (P().cache.empty()) Configure(P().content, P().data);
    return P().cache;
}
// Names the content root's package only; Resources::PackageFilePath looks through the extra roots
// as well.
std::string AppPaths::PackagePath() { return ContentRoot() + "/Package"; }

bool AppPaths::EnsureDir(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also returns false for a folder that is already there, so the answer
    // comes from the disk instead.
    return fs::is_directory(path, ec);
}

}  // namespace engine
