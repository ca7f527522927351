#pragma once
// Builds a level's items and owns them while the level runs. Main thread
// only; reached through Instance().
//
// On "LoadInteractObjects" (global channel, payload the level name) it
// reads the level's record list (LMAssets), queues a copy of every record
// and notifies "LoadInteractObjects_Ok"; a missing list logs
// "Not Find File:<name>" and queues nothing. Then, once per frame in its
// late update (after every component's update), while the root
// "_ScenceInteractObjects" is active, it builds the first queued record:
// an item of the record's type from the item pool (InteractAssetManager),
// made a child of the root, given the record (its controller's Begin
// runs). Each build emits the trace event ("item.build", type member name).
// So a list of n records is built over n frames, in list order.
//
// The root is made on first use in the active scene and made again after a
// scene change has destroyed it. Clear() at level exit ends and recycles
// every built item in build order and drops the records not yet built.
#include "framework/MBSingleton.h"
#include "game/InteractItem.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <any>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace pellum::levelmaker {

class ScenceInteractItem;

class ScenceInteractObjectManager : public pellum::common::MBSingleton<ScenceInteractObjectManager> {
public:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The root of all items; created when missing.
    engine::SceneObject* allRoot();

    // Global channel handler: "LoadInteractObjects" starts AddObjects with
    // the payload (a std::string or const char*; anything else reads as "").
    void OnEvent(const std::string& eventId, const std::any& para);
    // Reads and queues the list in one go (no waits).
    engine::Routine AddObjects(std::string fileName);
    // Builds one item from `ii` now; nothing (after the pool's error) when
    // the pool has no template of its type.
    void AddObject(const std::shared_ptr<InteractItem>& ii);

    // The built items, in build order, that still exist, have a record and
    // whose type is one of `types`; inactive items included.
    std::vector<ScenceInteractItem*> GetItemsByType(const std::vector<InteractItemType>& types) const;
    // Shows or hides every item (hiding also pauses building).
    void SetVisible(bool b);
    void Clear();

    size_t ReadyCount() const { return readyQueue.size(); }
    size_t BuiltCount() const { return doneQueue.size(); }

private:
    std::deque<std::shared_ptr<InteractItem>> readyQueue;
    std::vector<engine::Ref<ScenceInteractItem>> doneQueue;
    engine::Ref<engine::SceneObject> _allRoot;
};

}  // namespace pellum::levelmaker
