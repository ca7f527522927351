/*
 * Finds files under the content roots and reads them as text, bytes, JSON or package files. Text,
 * byte, JSON, scene and package loads check the name with IsSafeRelativePath, then try the roots
 * in the order of ContentRoots, so the first root that has the file wins. JSON goes through
 * ParseFileCached, whose cache is keyed by the full file path. Prefetch starts a parse on the work
 * queue under the same key, and the first load of that file collects it. Neither map has a lock;
 * the queued work touches neither.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorkQueue.h"
#include "engine/resources/AppPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::shared_ptr<const JsonValue>>& JsonCache() {
    static std::map<std::string, std::shared_ptr<const JsonValue>> c;
    return c;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string; nullopt
// means the file could not be opened.
std::optional<std::string> ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file read and parsed, on whichever thread.
struct ParsedFile {
    // False when the file could not be opened. When true, either value is set or error says why
    // the parse failed.
    bool read = false;
    std::shared_ptr<const JsonValue> value;
    std::string error;
};

ParsedFile ReadAndParse(const std::string& file) {
    ParsedFile out;
    auto text = ReadFile(file);
    if (!text) return out;
    out.read = true;
    auto r = ParseJson(*text);
    if (r) out.value = std::make_shared<const JsonValue>(std::move(*r.value));
    else out.error = r.error;
    return out;
}

// Files handed to the work queue (Prefetch), by file.
using ParseTask = WorkQueue::Task<ParsedFile>;
std::map<std::string, std::shared_ptr<ParseTask>>& InFlight() {
    static std::map<std::string, std::shared_ptr<ParseTask>> f;
    return f;
}

void Prefetch(const std::string& file) {
    // Nothing to start for a file that is parsed, under way or known to be damaged: count finds
    // null entries too.
    if (JsonCache().count(file) || InFlight().count(file)) return;
    // The task holds its own copy of the file name, because it may run after this call has
    // returned.
    InFlight().emplace(file, WorkQueue::Shared().Post<ParsedFile>([file] { return ReadAndParse(file); }));
}

std::shared_ptr<const JsonValue> ParseFileCached(const std::string& file) {
    auto& cache = JsonCache();
    auto it = cache.find(file);
    // May be null: a damaged file is remembered, so its error is logged once until ClearCache.
    if (it != cache.end()) return it->second;
    ParsedFile parsed;
    if (auto f = InFlight().find(file); f != InFlight().end()) {
        // Done by the worker, or by this thread now if it has not begun.
        std::shared_ptr<ParseTask> task = std::move(f->second);
        // The pointer was moved out first, so the task outlives its map entry until Take has the
        // result.
        InFlight().erase(f);
        parsed = WorkQueue::Shared().Take(*task);
    } else {
        parsed = ReadAndParse(file);
    }
    // What a parse says is said here, on the main thread, when the file is
    // first asked for, whichever thread read it.
    if (!parsed.read) return nullptr;
    if (!parsed.value) {
        Log::Error("Damaged content file " + file + ": " + parsed.error);
        cache[file] = nullptr;
        return nullptr;
    }
    cache[file] = parsed.value;
    return parsed.value;
}
}  // namespace

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // With <= the empty part after a final slash is seen too: for "UI/" the second round starts at
    // 3, the length, and refuses the empty part. "UI/Joystick" splits into UI and Joystick and
    // passes.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> Resources::ResolveFile(const std::string& path, std::initializer_list<const char*> exts) {
    if (!IsSafeRelativePath(path)) {
        // An empty path is turned down without a message.
        if (!path.empty()) Log::Error("Refused resource path \"" + path + "\": it must stay inside the content folder");
        return std::nullopt;
    }
    std::error_code ec;
    for (const std::string& root : AppPaths::ContentRoots()) {
        std::string base = root + "/Resources/" + path;
        // Roots count before extensions: for LoadText a .json in an extra root beats a .txt in the
        // content root.
        for (const char* e : exts) {
            std::string f = base + e;
            if (fs::is_regular_file(f, ec)) return f;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto f = ResolveFile(path, {".txt", ".json"});
    return f ? ReadFile(*f) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path, std::initializer_list<const char*> exts) {
    auto f = ResolveFile(path, exts);
    if (!f) return std::nullopt;
    auto t = ReadFile(*f);
    if (!t) return std::nullopt;
    return std::vector<uint8_t>(t->begin(), t->end());
}

std::shared_ptr<const JsonValue> Resources::LoadJson(const std::string& path) {
    auto f = ResolveFile(path, {".json"});
    return f ? ParseFileCached(*f) : nullptr;
}

SceneObject* Resources::LoadTemplate(const std::string& path) { return Engine::Get().LoadTemplate(path); }

bool Resources::Exists(const std::string& path, std::initializer_list<const char*> exts) {
    // Checked here first, so a refused path answers false without the error that ResolveFile would
    // log.
    return IsSafeRelativePath(path) && ResolveFile(path, exts).has_value();
}

namespace {
// "/Localization/Chs/UI.xml" -> "Localization/Chs/UI.xml"
std::string PackageRelative(const std::string& packagePath) {
    // Drops all leading slashes. A path of slashes alone becomes empty, which ReadPackageFile
    // refuses.
    size_t first = packagePath.find_first_not_of('/');
    return first == std::string::npos ? std::string() : packagePath.substr(first);
}
}  // namespace

std::string Resources::PackageFilePath(const std::string& packagePath) {
    const std::string rel = PackageRelative(packagePath);
    std::error_code ec;
    for (const std::string& root : AppPaths::ContentRoots()) {
        std::string f = root + "/Package/" + rel;
        if (fs::is_regular_file(f, ec)) return f;
    }
    // No root has the file: this is where it would be in the content root, so a returned path does
    // not prove that the file exists.
    return AppPaths::PackagePath() + "/" + rel;
}

std::optional<std::string> Resources::ReadPackageFile(const std::string& packagePath) {
    // Checked after the leading slashes are gone, since IsSafeRelativePath refuses a path that
    // starts with one.
    if (!IsSafeRelativePath(PackageRelative(packagePath))) {
        Log::Error("Refused package path \"" + packagePath + "\": it must stay inside the package folder");
        return std::nullopt;
    }
    return ReadFile(PackageFilePath(packagePath));
}

void Resources::ClearCache() {
    // Uncollected tasks go as well, so a parse begun before the clear cannot fill the cache after
    // it.
    for (auto& [file, task] : InFlight()) WorkQueue::Shared().Drop(*task);
    InFlight().clear();
    JsonCache().clear();
    if (Engine* e = Engine::Current()) e->ClearTemplateCache();
}

std::vector<std::string> Resources::List(const std::string& folder, const char* ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const std::string& contentRoot : AppPaths::ContentRoots()) {
        fs::path root = fs::path(contentRoot) / "Resources";
        fs::path dir = folder.empty() ? root : root / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ext) continue;
            // Names are relative to Resources, not to the folder asked for, and lose their
            // extension: Resources/UI/Joystick.png listed from "UI" gives "UI/Joystick", the form
            // ResolveFile takes.
            fs::path rel = fs::relative(it->path(), root, ec);
            std::string s = rel.replace_extension().generic_string();
            out.push_back(s);
        }
    }
    // Several roots may hold the same name. unique removes only equal neighbours, so the sort has
    // to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<const JsonValue> Resources::SceneJson(const std::string& name) {
    if (!IsSafeRelativePath(name)) {
        Log::Error("Refused scene name \"" + name + "\"");
        return nullptr;
    }
    std::error_code ec;
    for (const std::string& root : AppPaths::ContentRoots()) {
        // Scenes sit beside Resources in a root, so ResolveFile would not find them.
        std::string f = root + "/Scenes/" + name + ".json";
        if (fs::is_regular_file(f, ec)) return ParseFileCached(f);
    }
    return nullptr;
}

std::shared_ptr<const JsonValue> Resources::TemplateJson(const std::string& path) { return LoadJson(path); }

void Resources::PrefetchJson(const std::string& path) {
    if (!IsSafeRelativePath(path)) return;  // the load itself will say so
    // The same lookup as in LoadJson, so the task is stored under the key the load will ask for.
    if (auto f = ResolveFile(path, {".json"})) Prefetch(*f);
}

void Resources::PrefetchScene(const std::string& name) {
    if (!IsSafeRelativePath(name)) return;
    std::error_code ec;
    for (const std::string& root : AppPaths::ContentRoots()) {
        std::string f = root + "/Scenes/" + name + ".json";
        // Stops at the first root that has the scene, the file SceneJson will pick.
        if (fs::is_regular_file(f, ec)) return Prefetch(f);
    }
}

}  // namespace engine
