#pragma once
// SMTimeLine: plays one story asset. A component on the story manager's
// object (kept across scene loads); one per story.
//
// Run(asset, onComplete) makes an executor for every enabled action, sets
// totalTime to the latest action end and starts the clock. Each Update,
// while running: if the clock has reached totalTime the story ends (the
// callback runs once, then everything is torn down and the component
// destroys itself); otherwise the clock advances by the scaled frame time
// and every executor is updated, in list order, with the new time. The
// callback therefore comes in the first frame after the clock reached
// totalTime, after the executors' last updates. A paused game (time scale
// 0) pauses the story.
//
// Clear (also on destruction): every listed executor gets None and
// OnCancel, the list empties, every runtime copy still in the table is
// destroyed and the story camera goes. Copies born with dontDestroy left
// the table when their action completed and stay in the level scene.
//
// Trace: "story" "<asset> begin" on Run, "<asset> end" when it completes or
// when the timeline is destroyed while it runs (a story cut short).
#include "storymaker/SMAssets.h"
#include "storymaker/SMExecutor.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace pellum::storymaker {

class SMTimeLine : public engine::Component {
public:
    std::shared_ptr<SMAssets> runData;
    std::function<void()> completeCallback;
    float time = 0;
    std::map<int, engine::Ref<engine::SceneObject>> runtimeObjDict;
    std::vector<std::shared_ptr<SMExecutor>> executorlist;

    bool isRunning() const { return isRunning_; }
    float totalTime() const { return totalTime_; }
    float leftTime() const { return totalTime_ > time ? totalTime_ - time : 0.f; }
    // True from the moment the story completed: the component is being
    // torn down and must not be given another story.
    bool Finished() const { return finished_; }

    // A null asset runs nothing and never calls back. A second Run on a
    // running timeline adds its executors and restarts the clock.
    void Run(std::shared_ptr<SMAssets> asset, std::function<void()> onComplete);
    void CreateExecutor(const std::shared_ptr<SMAction>& action);
    void AddExecutor(std::shared_ptr<SMExecutor> executor);
    void RemoveExecutor(const SMExecutor* executor);

    // The copy for `id`, activated; nullptr when there is none (or it was
    // destroyed with its scene).
    engine::SceneObject* GetRuntimeObj(int id);
    void SetRuntimeObj(int id, engine::SceneObject* obj);
    void RemoveRuntimeObj(int id);

    void Clear();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool isRunning_ = false;
    bool finished_ = false;
    float totalTime_ = 0;
};

}  // namespace pellum::storymaker
