/*
 * Loads scenes and item models as coroutines, one scene load or one chain of model loads at a
 * time, with isLoading as the gate between them. LoadScene drops whatever runs and starts
 * SceneLoad; LoadItem starts ModelLoad when the gate is open and otherwise queues in
 * downloadCache. ModelLoad empties that queue itself, and a scene load that succeeds starts it for
 * requests left waiting. The current download sits in www, so that LoadScene can dispose of it.
 */
#include "editor/DownloadHelper.h"

#include "assets/AssetDownload.h"
#include "assets/AssetPack.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "BuildSettings.h"

namespace pellum::levelmaker {

// Any ".." is refused, even inside a word such as "a..b". An empty name passes, so callers test
// for that first.
bool IsPlainAssetName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

namespace {

bool Refused(const std::string& name) {
    if (IsPlainAssetName(name)) return false;
    engine::Log::Error("DownloadHelper: refused the name \"" + name + "\"");
    return true;
}

}  // namespace

DownloadHelper::DownloadHelper() : urlRoot(buildsettings::kLevelEditorUrlRoot) {}

void DownloadHelper::Start() {
    started_ = true;
    LoadScene(currentScene, nullptr);
}

void DownloadHelper::OnEnable() {
    // lastLevelName is written only after a successful load, so enabling again retries a scene
    // that failed.
    if (started_ && currentScene != lastLevelName) LoadScene(currentScene, nullptr);
}

void DownloadHelper::LoadScene(const std::string& name, std::function<void()> callback) {
    // Tested before the teardown below: a bad name leaves the running load and the queue as they
    // were.
    if (name.empty() || Refused(name)) return;
    if (www) {
        if (www->IsDone()) {
            if (auto pack = www->Pack()) pack->Unload(false);
        }
        www->Dispose();
        www.reset();
    }
    // A stopped routine never reaches its own isLoading = false, so the flag is cleared by hand
    // here. The queued requests go without their callbacks being called.
    StopAllRoutines();
    downloadCache.clear();
    isLoading = false;
    StartRoutine(SceneLoad(name, std::move(callback)), "DownloadHelperScene");
}

engine::Routine DownloadHelper::SceneLoad(std::string name, std::function<void()> callback) {
    isLoading = true;
    if (localLoad) {
        auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
        auto sceneLoaded = [op] { return op->isDone; };  // named: a lambda temporary in co_await is miscompiled by GCC 12
        co_await engine::WaitUntil(sceneLoaded);
    } else {
        url = urlRoot + "/Scene/" + name + extName;
        www = orvane::indiegame::AssetDownload::Start(url);
        // The raw pointer stays good during the wait: www owns the download, and LoadScene, which
        // resets www, stops this routine in the same call.
        orvane::indiegame::AssetDownload* pending = www.get();
        auto arrived = [pending] { return pending->IsDone(); };
        co_await engine::WaitUntil(arrived);
        if (!www->Error().empty()) {
            engine::Log::Error(www->Error());
            www.reset();
            isLoading = false;
            co_return;
        }
        std::shared_ptr<orvane::indiegame::AssetPack> pack = www->Pack();
        if (!pack) {
            www.reset();
            isLoading = false;
            co_return;
        }
        // Mounted before the scene is asked for by name, and unloaded only after the load is done,
        // since the scene comes out of this pack.
        pack->Mount();
        auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
        auto sceneLoaded = [op] { return op->isDone; };  // named: a lambda temporary in co_await is miscompiled by GCC 12
        co_await engine::WaitUntil(sceneLoaded);
        pack->Unload(false);
        www.reset();
    }
    // Cleared before the callback, so that a LoadItem made there is not queued. The flag is tested
    // again afterwards, because such a load empties the queue itself.
    isLoading = false;
    lastLevelName = name;
    if (callback) callback();
    // Models asked for while the scene loaded would otherwise wait forever.
    if (!isLoading && !downloadCache.empty()) {
        LoadData next = std::move(downloadCache.front());
        downloadCache.pop_front();
        StartRoutine(ModelLoad(std::move(next)), "DownloadHelperModel");
    }
}

void DownloadHelper::LoadItem(const std::string& name, ModelCallback callback) {
    if (name.empty()) return;
    if (Refused(name)) {
        // A refused name still answers with nullptr, unlike an empty one, which gets no callback.
        if (callback) callback(nullptr);
        return;
    }
    if (isLoading) {
        downloadCache.push_back({name, std::move(callback)});
        return;
    }
    StartRoutine(ModelLoad({name, std::move(callback)}), "DownloadHelperModel");
}

// Holds isLoading over the whole chain: if B and C are asked for while A loads, they queue and are
// served here as A, B, C.
engine::Routine DownloadHelper::ModelLoad(LoadData first) {
    isLoading = true;
    co_await LoadOneModel(first);
    while (!downloadCache.empty()) {
        LoadData next = std::move(downloadCache.front());
        downloadCache.pop_front();
        co_await LoadOneModel(next);
    }
    isLoading = false;
}

engine::Routine DownloadHelper::LoadOneModel(const LoadData& request) {
    LoadData r = request;  // the caller's copy may go while we wait
    if (localLoad) {
        // Item models are the item templates; a template at the bare name
        // (the model folder is the resource root) comes first.
        engine::SceneObject* model = engine::Resources::LoadTemplate(r.name);
        if (!model) model = engine::Resources::LoadTemplate("Interact/" + r.name);
        if (r.callback) r.callback(model);
        co_return;
    }
    url = urlRoot + "/Building/" + r.name + extName;
    auto d = orvane::indiegame::AssetDownload::Start(url);
    www = d;
    orvane::indiegame::AssetDownload* pending = d.get();
    auto arrived = [pending] { return pending->IsDone(); };
    co_await engine::WaitUntil(arrived);
    if (!d->Error().empty()) {
        engine::Log::Error(d->Error());
        if (r.callback) r.callback(nullptr);
        co_return;
    }
    std::shared_ptr<orvane::indiegame::AssetPack> pack = d->Pack();
    std::shared_ptr<orvane::indiegame::PackAsset> main = pack ? pack->MainAsset() : nullptr;
    // Called before the unload, while the pack still holds the model. A missing pack or main asset
    // gives nullptr too.
    if (r.callback) r.callback(main ? main->object.Get() : nullptr);
    if (pack) pack->Unload(false);
    // The callback may have put another download in www; only our own is dropped.
    if (www == d) www.reset();
}

}  // namespace pellum::levelmaker
