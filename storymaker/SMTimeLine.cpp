/*
 * Plays a story by building executors from its actions, feeding them one shared clock and tearing
 * everything down at the end. Executors find copies through a table keyed by template id. Both
 * completion and destruction go through Clear, so it can run twice and finds empty containers the
 * second time.
 */
#include "storymaker/SMTimeLine.h"

#include "storymaker/SMCameraCtr.h"
#include "storymaker/SMTools.h"

#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace pellum::storymaker {

void SMTimeLine::Awake() {
    engine::Transform* root = GetTransform()->Root();
    // Marks the root, so the whole hierarchy this component sits in survives a scene load.
    root->Owner()->DontDestroyOnLoad();
}

void SMTimeLine::Run(std::shared_ptr<SMAssets> asset, std::function<void()> onComplete) {
    runData = std::move(asset);
    if (!runData) return;
    totalTime_ = 0;
    completeCallback = std::move(onComplete);
    time = 0;
    for (const std::shared_ptr<SMAction>& action : runData->actionList) {
        if (!action || !action->enable) continue;
        CreateExecutor(action);
        // Actions of 0 + 18 s and 5 + 20 s give a total of 25. The asset's own length is not
        // consulted. With no enabled action the total stays 0, and the first Update ends the story
        // and calls back.
        totalTime_ = std::max(totalTime_, action->startTime + action->duration);
    }
    isRunning_ = true;
    engine::EventTrace::Emit("story", runData->name + " begin");
}

void SMTimeLine::CreateExecutor(const std::shared_ptr<SMAction>& action) {
    if (!action) return;
    const std::string name = SMTools::ExecutorClassName(action->ClassName());
    // AddExecutor ignores a null, so an action for which no executor comes back is left out and
    // the rest still plays.
    AddExecutor(SMTools::CreateObjectByFullName<SMExecutor>(name, {action, this}));
}

void SMTimeLine::AddExecutor(std::shared_ptr<SMExecutor> executor) {
    if (executor) executorlist.push_back(std::move(executor));
}

void SMTimeLine::RemoveExecutor(const SMExecutor* executor) {
    std::erase_if(executorlist, [executor](const std::shared_ptr<SMExecutor>& e) { return e.get() == executor; });
}

engine::SceneObject* SMTimeLine::GetRuntimeObj(int id) {
    auto it = runtimeObjDict.find(id);
    if (it == runtimeObjDict.end()) return nullptr;
    engine::SceneObject* obj = it->second.Get();
    if (!obj) {
        // The object is gone but its entry is not; erasing it makes the id read as never born.
        runtimeObjDict.erase(it);
        return nullptr;
    }
    obj->SetActive(true);
    return obj;
}

void SMTimeLine::SetRuntimeObj(int id, engine::SceneObject* obj) { runtimeObjDict[id] = obj; }

void SMTimeLine::RemoveRuntimeObj(int id) { runtimeObjDict.erase(id); }

void SMTimeLine::Update() {
    if (!isRunning_) return;
    if (totalTime_ <= time) {
        // Both flags change before the callback, so code it calls sees a finished story, and
        // OnDestroy does not emit a second end.
        isRunning_ = false;
        finished_ = true;
        const std::string name = runData ? runData->name : std::string();
        engine::EventTrace::Emit("story", name + " end");
        // Moved to a local first, so the callback cannot run twice, and a change to the member
        // during the call does not touch the function being run.
        std::function<void()> callback = std::move(completeCallback);
        completeCallback = nullptr;
        if (callback) callback();
        // Torn down now rather than at the end of the frame, so nothing of
        // this story (its camera, its copies, its talk line) shows in the
        // frame the level goes on.
        Clear();
        engine::SceneObject::Destroy(this);
        return;
    }
    time += engine::Time::DeltaTime();
    // A snapshot: executors of Once actions leave the list while it is walked.
    const std::vector<std::shared_ptr<SMExecutor>> snapshot = executorlist;
    for (const std::shared_ptr<SMExecutor>& e : snapshot)
        if (e->state != ExecutorState::None) e->Update(time);
}

void SMTimeLine::Clear() {
    // The list is emptied before the hooks run, so an OnCancel that adds or removes executors does
    // not disturb this walk.
    const std::vector<std::shared_ptr<SMExecutor>> snapshot = std::move(executorlist);
    executorlist.clear();
    // Executors are cancelled while the copies and the story camera still exist, so OnCancel can
    // still reach what it has to undo.
    for (const std::shared_ptr<SMExecutor>& e : snapshot) {
        e->state = ExecutorState::None;
        e->OnCancel();
    }
    const auto copies = std::move(runtimeObjDict);
    runtimeObjDict.clear();
    for (const auto& [id, obj] : copies)
        if (obj) engine::SceneObject::DestroyImmediate(obj.Get());
    SMCameraCtr::Destroy();
}

void SMTimeLine::OnDestroy() {
    // A story cut short (its level left) still ends in the trace, so every
    // begin has its end.
    if (isRunning_) engine::EventTrace::Emit("story", (runData ? runData->name : std::string()) + " end");
    isRunning_ = false;
    // Dropped without being called: a story cut short does not report completion.
    completeCallback = nullptr;
    Clear();
}

}  // namespace pellum::storymaker
