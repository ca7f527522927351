/*
 * Turns a load request for a level into built items, spread over frames. OnEvent starts
 * AddObjects, which fills readyQueue; LateUpdate takes one record at a time from it and AddObject
 * builds the item, noting it in doneQueue. Clear gives the built items back to the pool and
 * empties both queues. The item pool must exist by the time records are built, because a record
 * taken without one is dropped.
 */
#include "levelmaker/ScenceInteractObjectManager.h"

#include "levelmaker/InteractAssetManager.h"
#include "game/LMAssets.h"
#include "levelmaker/ScenceInteractItem.h"

#include "framework/GlobalEvent.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace pellum::levelmaker {

using pellum::common::GlobalEvent;
using pellum::common::GlobalEventKey_C;

void ScenceInteractObjectManager::Awake() {
    MBSingleton<ScenceInteractObjectManager>::Awake();
    GlobalEvent::Instance().Subscribe(GlobalEventKey_C::LoadInteractObjects,
                                      GlobalEvent::EventHandler(this, &ScenceInteractObjectManager::OnEvent));
}

void ScenceInteractObjectManager::OnDestroy() {
    // The handler is made again from the same object and method so that it matches the one
    // subscribed in Awake.
    GlobalEvent::Instance().Unsubscribe(GlobalEventKey_C::LoadInteractObjects,
                                        GlobalEvent::EventHandler(this, &ScenceInteractObjectManager::OnEvent));
    MBSingleton<ScenceInteractObjectManager>::OnDestroy();
}

engine::SceneObject* ScenceInteractObjectManager::allRoot() {
    if (!_allRoot) _allRoot = engine::SceneObject::Create("_ScenceInteractObjects");
    return _allRoot.Get();
}

void ScenceInteractObjectManager::OnEvent(const std::string& eventId, const std::any& para) {
    if (eventId != GlobalEventKey_C::LoadInteractObjects) return;
    std::string name;
    if (const auto* s = std::any_cast<std::string>(&para)) name = *s;
    else if (const auto* c = std::any_cast<const char*>(&para); c && *c) name = *c;
    StartRoutine(AddObjects(name), "AddObjects");
}

// The name is taken by value because a coroutine would keep only a reference to a reference
// parameter, and OnEvent's local string ends when OnEvent returns.
engine::Routine ScenceInteractObjectManager::AddObjects(std::string fileName) {
    std::shared_ptr<LMAssets> assets = LMAssets::LoadFile(fileName);
    if (!assets) {
        engine::Log::Error("Not Find File:" + fileName);
        co_return;
    }
    // Records are added at the back, so a second load queues behind what is still waiting; null
    // entries are left out.
    for (const auto& record : assets->innerList)
        if (record) readyQueue.push_back(record->Clone());
    // Sent when the records are queued, not built: after a first load of 3 records, ReadyCount is
    // 3 and BuiltCount is still 0.
    GlobalEvent::Instance().Notify(GlobalEventKey_C::LoadInteractObjects_Ok);
    co_return;
}

void ScenceInteractObjectManager::LateUpdate() {
    // Tested before allRoot(), which would otherwise create the root even with nothing to build.
    if (readyQueue.empty()) return;
    if (!allRoot()->ActiveSelf()) return;
    // The record leaves the queue before the build, so one that cannot be built is dropped and
    // does not hold up those behind it.
    std::shared_ptr<InteractItem> ii = std::move(readyQueue.front());
    readyQueue.pop_front();
    AddObject(ii);
}

void ScenceInteractObjectManager::AddObject(const std::shared_ptr<InteractItem>& ii) {
    if (!ii) return;
    InteractAssetManager* pool = InteractAssetManager::Instance();
    if (!pool) return;
    const std::string typeName(EnumToName(ii->type));
    ScenceInteractItem* sii = pool->GetSII(typeName);
    if (!sii) return;
    engine::EventTrace::Emit("item.build", typeName);
    // The parent comes first because SetInnerData writes local rotation and scale, which are
    // relative to it.
    sii->GetTransform()->SetParent(allRoot()->GetTransform(), true);
    sii->SetInnerData(ii);
    // Added only after the controller's Begin has run, so GetItemsByType does not yet return this
    // item during its own Begin.
    doneQueue.emplace_back(sii);
}

std::vector<ScenceInteractItem*> ScenceInteractObjectManager::GetItemsByType(
    const std::vector<InteractItemType>& types) const {
    std::vector<ScenceInteractItem*> out;
    for (const auto& ref : doneQueue) {
        ScenceInteractItem* sii = ref.Get();
        // Entries of destroyed items stay in doneQueue until Clear, so BuiltCount can exceed the
        // number of items still there.
        if (!sii || !sii->InnerData()) continue;
        if (std::find(types.begin(), types.end(), sii->InnerData()->type) != types.end()) out.push_back(sii);
    }
    return out;
}

void ScenceInteractObjectManager::SetVisible(bool b) { allRoot()->SetActive(b); }

void ScenceInteractObjectManager::Clear() {
    // A copy: controllers ending may still look their companions up.
    const std::vector<engine::Ref<ScenceInteractItem>> built = doneQueue;
    // Each reference is tested when its turn comes, so an item destroyed while an earlier one was
    // recycled is passed over.
    if (InteractAssetManager* pool = InteractAssetManager::Instance())
        for (const auto& ref : built)
            if (ref) pool->RecycleSII(ref.Get(), true);
    doneQueue.clear();
    readyQueue.clear();
}

}  // namespace pellum::levelmaker
