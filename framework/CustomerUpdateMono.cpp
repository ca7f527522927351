/*
 * Runs three action lists from the engine's update callbacks and starts delayed callbacks as
 * routines. Each update callback hands its list to CallAll, while the subscribe and unsubscribe
 * methods go through Add and Remove, which build a changed copy and then swap the pointer. That
 * swap is what lets an action edit the list it is being called from.
 */
#include "framework/CustomerUpdateMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <exception>
#include <string>

namespace pellum::common {

void CustomerUpdateMono::Awake() {
    _OnUpdate.reset();
    _OnFixedUpdate.reset();
    _ActionsClearBuff.clear();
}

void CustomerUpdateMono::Update() { CallAll(_OnUpdate, "update"); }
void CustomerUpdateMono::FixedUpdate() { CallAll(_OnFixedUpdate, "fixed update"); }
void CustomerUpdateMono::LateUpdate() { CallAll(_OnLateUpdate, "late update"); }

void CustomerUpdateMono::CallAll(const ListPtr& list, const char* which) {
    if (!list || list->empty()) return;
    // `list` refers to the member itself, so an action that subscribes or unsubscribes reassigns
    // it mid-loop; without this second owner the vector being iterated could be freed.
    ListPtr hold = list;  // the list in force when the call began
    try {
        for (const Action& a : *hold) a();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CustomerUpdateMono ") + which + " action failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("CustomerUpdateMono ") + which + " action failed with an unknown exception");
    }
}

void CustomerUpdateMono::Add(ListPtr& list, const Action& a) {
    if (!a) return;
    auto next = list ? std::make_shared<ActionList>(*list) : std::make_shared<ActionList>();
    next->push_back(a);
    list = std::move(next);
}

void CustomerUpdateMono::Remove(ListPtr& list, const Action& a) {
    if (!list || list->empty()) return;
    // Searching from the back, removing A from A, B, A leaves A, B. Testing before decrementing
    // lets the unsigned index finish at 0 without a wrapped value reaching the body.
    for (size_t i = list->size(); i-- > 0;) {
        if (!((*list)[i] == a)) continue;
        auto next = std::make_shared<ActionList>(*list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list = std::move(next);
        return;
    }
}

void CustomerUpdateMono::Subscribe(const Action& f) { Add(_OnUpdate, f); }
void CustomerUpdateMono::SubscribeFixedUpdate(const Action& f) { Add(_OnFixedUpdate, f); }
void CustomerUpdateMono::SubscribeLateUpdate(const Action& f) { Add(_OnLateUpdate, f); }
void CustomerUpdateMono::Unsubscribe(const Action& f) { Remove(_OnUpdate, f); }
void CustomerUpdateMono::UnsubscribeFixedUpdate(const Action& f) { Remove(_OnFixedUpdate, f); }
void CustomerUpdateMono::UnsubscribeLateUpdate(const Action& f) { Remove(_OnLateUpdate, f); }

engine::RoutineHandle CustomerUpdateMono::SetTimer(float t, std::function<void()> callback, bool realTime) {
    return StartRoutine(OnSetTimer(t, std::move(callback), realTime));
}

// The callback is taken by value so that it lives in the routine's own frame and survives the wait
// after SetTimer has returned.
engine::Routine CustomerUpdateMono::OnSetTimer(float t, std::function<void()> callback, bool realTime) {
    if (realTime) co_await engine::WaitForRealSeconds(t);
    else co_await engine::WaitForSeconds(t);
    if (callback) callback();
}

void CustomerUpdateMono::CancelTimer(engine::RoutineHandle handle) {
    if (handle) StopRoutine(handle);
}

void DontDestroy::Awake() { Owner()->DontDestroyOnLoad(); }

}  // namespace pellum::common
