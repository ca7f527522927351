/*
 * Runs the game's content loads, the longer ones as routines that yield between frames. Deferred
 * loads wait as closures in _loadCache until the drain routine runs them. The cached pack loads
 * share one path: start an AssetDownload, poll it, stop on its error, parse the pack, yield a
 * frame, then use the result. A cached scene first goes through the shared packs, which stay in
 * _sharedAssetCache until they are cleared, and then mounts its own pack just for the load.
 * Routines that use the loader after a wait test an engine::Ref to it first, since it may be
 * destroyed meanwhile.
 */
#include "assets/AssetLoader.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <cstdio>
#include <random>

namespace orvane::indiegame {

namespace {

// "UI/UI_Main" gives "UI_Main"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A random (version 4) GUID in its 36-character hyphenated form.
std::string NewGuid() {
    static std::mt19937_64 gen{std::random_device{}()};
    uint64_t hi = gen(), lo = gen();
    // Sets the 13th hex digit to 4 (the version) and the top two bits of lo to 10 (the variant),
    // so the 17th digit is 8, 9, a or b.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // 32 digits, 4 hyphens and the closing NUL.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

// The handle is taken by value so that the routine's frame keeps the download alive across the
// waits.
engine::Routine WaitForDownload(std::shared_ptr<AssetDownload> d) {
    auto done = [d] { return d->IsDone(); };
    co_await engine::WaitUntil(done);
}

// Logs a finished download's error; true when it has one.
bool Failed(const AssetDownload& d) {
    if (d.Error().empty()) return false;
    engine::Log::Error(d.Error());
    return true;
}

engine::Routine LoadSceneAndWait(std::string fileName, bool additive) {
    auto op = engine::SceneManager::LoadSceneAsync(
        fileName, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    auto loaded = [op] { return op->isDone; };
    co_await engine::WaitUntil(loaded);
}

}  // namespace

// ---- resource store ----

AssetTraits<engine::SceneObject>::Handle AssetTraits<engine::SceneObject>::Load(const std::string& path) {
    return engine::Resources::LoadTemplate(path);
}

AssetTraits<TextAsset>::Handle AssetTraits<TextAsset>::Load(const std::string& path) {
    auto bytes = engine::Resources::LoadBytes(path, {".txt", ".json", ".bytes"});
    // Nothing is logged here; a caller that needs the text reports its absence itself, as
    // GetPreloadList does.
    if (!bytes) return nullptr;
    auto t = std::make_shared<TextAsset>();
    t->name = LastPart(path);
    t->text.assign(bytes->begin(), bytes->end());
    return t;
}

// ---- lifecycle and the drain ----

void AssetLoader::Awake() { MBSingleton<AssetLoader>::Awake(); }

void AssetLoader::OnEnable() {
    // The check keeps a single drain: a second one would take turns on the same queue.
    if (!drain_.IsRunning()) drain_ = StartRoutine(OnLoadAssetAsy(), "OnLoadAssetAsy");
}

void AssetLoader::OnDestroy() {
    MBSingleton<AssetLoader>::OnDestroy();
    // The queued closures hold a raw pointer to this loader, so none may be left to run after it.
    _loadCache.clear();
}

engine::Routine AssetLoader::OnLoadAssetAsy() {
    for (;;) {
        while (!_loadCache.empty()) {
            // Moved out and popped before it runs, so an action that queues more loads or empties
            // the queue can't destroy the function being executed.
            std::function<void()> action = std::move(_loadCache.front());
            _loadCache.pop_front();
            if (action) action();
        }
        co_await engine::NextFrame();
    }
}

std::optional<std::vector<std::string>> AssetLoader::GetPreloadList(const std::string& path) {
    auto asset = LoadAsset<TextAsset>("PreloadList", path);
    if (!asset) {
        engine::Log::Error("The preload list \"" + path + "PreloadList\" is missing");
        return std::nullopt;
    }
    auto parsed = engine::ParseJson(asset->text);
    if (!parsed || !parsed.value->IsArray()) {
        // The parser's message is added only when parsing failed; valid JSON of another kind has
        // no such message.
        engine::Log::Error("The preload list \"" + path + "PreloadList\" is not a JSON array" +
                           (parsed ? std::string() : ": " + parsed.error));
        return std::nullopt;
    }
    std::vector<std::string> out;
    // ["UI_Main", 7] gives "UI_Main" and "7". An empty array gives an empty list, which callers
    // can tell from the nullopt of a failure.
    for (const engine::JsonValue& v : parsed.value->AsArray())
        out.push_back(v.IsString() ? v.AsString() : engine::WriteJson(v));
    return out;
}

// ---- scenes ----

engine::Routine AssetLoader::LoadScene(std::string fileName, bool additive, SceneCallback callBack) {
    co_await LoadSceneAndWait(fileName, additive);
    if (callBack) callBack(nullptr);
}

void AssetLoader::UnLoadScene(const std::string&) {}

// ---- packs ----

engine::Routine AssetLoader::LoadCachedShared(std::string fileName, SceneCallback) {
    engine::Ref<AssetLoader> self(this);
    // Checked before the download to save a fetch, and again at the end because another load of
    // this name may have finished during the waits.
    if (_sharedAssetCache.count(fileName)) co_return;
    auto d = AssetDownload::Start(AssetPath::GetCachedAssetUrl("/Scene/" + fileName), AssetDownload::Priority::Low);
    co_await WaitForDownload(d);
    if (Failed(*d)) co_return;
    std::shared_ptr<AssetPack> pack = d->Pack();
    co_await engine::NextFrame();
    // A body that is not a pack was already logged by Pack. Nothing is cached for it, so a later
    // call tries again.
    if (!self || !pack) co_return;
    // A second load of the same name that finished later keeps the first.
    if (!_sharedAssetCache.count(fileName)) _sharedAssetCache[fileName] = pack;
}

engine::Routine AssetLoader::LoadCachedScene(std::string fileName, bool additive, SceneCallback callBack) {
    engine::Ref<AssetLoader> self(this);
    std::string url = AssetPath::GetCachedAssetUrl("/Scene/" + fileName);
    // For "Level1" this loads "Level1_tex", "Level1_shader" and "Level1_prefab", one after the
    // other. A shared pack that fails is logged but doesn't stop the scene. The loader is tested
    // after each wait because the next step calls a member on it.
    co_await LoadCachedShared(fileName + "_tex", nullptr);
    if (!self) co_return;
    co_await LoadCachedShared(fileName + "_shader", nullptr);
    if (!self) co_return;
    co_await LoadCachedShared(fileName + "_prefab", nullptr);
    if (!self) co_return;
    auto d = AssetDownload::Start(url, AssetDownload::Priority::Low);
    co_await WaitForDownload(d);
    if (Failed(*d)) co_return;
    std::shared_ptr<AssetPack> pack = d->Pack();
    co_await engine::NextFrame();
    if (!pack) co_return;
    // The engine finds the scene's JSON through the mounted pack, so the pack stays mounted until
    // the load has ended. Unload(false) then takes the pack away without destroying template
    // objects built from it.
    pack->Mount();
    co_await LoadSceneAndWait(fileName, additive);
    pack->Unload(false);
    if (callBack) callBack(nullptr);
}

void AssetLoader::ClearSharedAsset() {
    for (auto& [name, pack] : _sharedAssetCache)
        if (pack) pack->Unload(true);
    // With the entries gone, HasSharedAsset turns false and the next LoadCachedShared downloads
    // again.
    _sharedAssetCache.clear();
}

engine::Routine AssetLoader::LoadCachedAsset(std::string shortUrl,
                                             std::function<void(std::shared_ptr<PackAsset>)> callBack) {
    auto d = AssetDownload::Start(AssetPath::GetCachedAssetUrl(shortUrl), AssetDownload::Priority::Low);
    co_await WaitForDownload(d);
    if (Failed(*d)) co_return;
    std::shared_ptr<AssetPack> pack = d->Pack();
    co_await engine::NextFrame();
    // An unreadable or empty pack still calls back, with nullptr; only a failed download ends
    // without a call.
    if (callBack) callBack(pack ? pack->MainAsset() : nullptr);
}

engine::Routine AssetLoader::LoadStreamingAsset(std::string shortUrl,
                                                std::function<void(std::shared_ptr<AssetDownload>)> callBack) {
    auto d = AssetDownload::Start(AssetPath::GetStreamingAssetUrl(shortUrl), AssetDownload::Priority::High);
    co_await WaitForDownload(d);
    if (Failed(*d)) co_return;
    // The body is handed over unparsed; a receiver that wants the pack calls Pack on the handle.
    if (callBack) callBack(d);
    co_await engine::NextFrame();
}

engine::Routine AssetLoader::LoadWWWAsset(std::string shortUrl,
                                          std::function<void(std::shared_ptr<AssetDownload>)> callBack) {
    auto d = AssetDownload::Start(AssetPath::GetWWWAssetPath(shortUrl, "assetbundle"), AssetDownload::Priority::Normal);
    co_await WaitForDownload(d);
    if (Failed(*d)) {
        if (callBack) callBack(d);
        co_return;
    }
    // Parses now, so that the callback's own Pack call just returns the kept result. Error()
    // speaks for the download alone: a body that is not a pack shows as nullptr from Pack.
    d->Pack();
    co_await engine::NextFrame();
    if (callBack) callBack(d);
}

engine::Routine AssetLoader::LoadWWWText(std::string shortUrl, std::function<void(const std::string&)> callBack) {
    engine::Ref<AssetLoader> self(this);
    // The fresh GUID makes each request's URL different, so an HTTP cache can't answer with an
    // earlier copy.
    auto d = AssetDownload::Start(AssetPath::GetWWWAssetPath(shortUrl, "txt?" + NewGuid()), AssetDownload::Priority::Normal);
    // Shared on the heap because the timer's closure and this routine both use the flag, and
    // either may end first.
    auto timedOut = std::make_shared<bool>(false);
    // The stall timer runs on the loader; a download that has received
    // anything is never timed out.
    engine::RoutineHandle timer = StartRoutine(pellum::common::CustomerUpdateMono::OnSetTimer(kStallTimeout, [d, timedOut] {
        // A progress of exactly 0 sets the flag; at 0.01 the download is left to run to its end.
        if (!d->IsDone() && d->Progress() == 0.f) *timedOut = true;
    }));
    auto over = [d, timedOut] { return d->IsDone() || *timedOut; };
    co_await engine::WaitUntil(over);
    if (self && timer.IsRunning()) self->StopRoutine(timer);
    // Tested before Failed, so a stall is reported as "error" without a log line, even if the
    // download ended just after the flag was set.
    if (*timedOut) {
        d->Dispose();
        if (callBack) callBack("error");
        co_return;
    }
    if (Failed(*d)) {
        if (callBack) callBack("error");
        d->Dispose();
        co_return;
    }
    co_await engine::NextFrame();
    std::string text = d->Text();
    if (callBack) callBack(text);
    d->Dispose();
}

engine::Routine AssetLoader::LoadLocalBytesAsset(std::string fileName, SceneCallback) {
    auto bytes = LoadAsset<TextAsset>(fileName, "AssetBundles/");
    if (!bytes) co_return;
    std::string error;
    std::shared_ptr<AssetPack> pack = AssetPack::FromBytes(bytes->text, "AssetBundles/" + fileName, &error);
    co_await engine::NextFrame();
    if (!pack) {
        engine::Log::Error(error);
        co_return;
    }
    // Contains is asked first because LoadAsset gives nullptr for an unknown name and would not
    // fall back to the pack's main asset.
    std::shared_ptr<PackAsset> main = pack->Contains("mainAsset") ? pack->LoadAsset("mainAsset") : pack->MainAsset();
    // Text and bytes assets have no object, so nothing is instantiated for them.
    if (main && main->object) engine::SceneObject::Instantiate(main->object.Get());
    pack->Unload(false);
}

// ---- app package ----

std::string AssetLoader::LoadStreamText(const std::string& shortUrl) {
    auto text = engine::Resources::ReadPackageFile(shortUrl);
    // A missing file and an empty one look the same to the caller.
    return text ? *text : std::string();
}

}  // namespace orvane::indiegame
