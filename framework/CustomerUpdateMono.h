#pragma once
// The update hub: per-frame, fixed-step and after-frame action lists for
// code without a component of its own, one-shot timers, and a host for
// such code's routines. Reached through CustomerUpdateMono::Instance().
// Main thread only.
//
// Contract:
// - Update calls the per-frame list, FixedUpdate (each fixed step; none
//   while the time scale is 0) the fixed list, LateUpdate (after every
//   component's update and the routine pass) the after-frame list, each in
//   subscription order.
// - Lists are replaced, not changed in place: an action added or removed
//   while a list is being called takes effect from the next call.
// - An action that throws ends that call of its list (the actions after it
//   wait for the next call); the exception is logged.
// - Action identity is (target object, method) as for event handlers
//   (Delegate.h); an action may be subscribed more than once.
// - Timers and subscriptions die with the hub's scene object (a scene load
//   that destroys it leaves the next Instance() a fresh, empty hub).
#include "framework/Delegate.h"
#include "framework/MBSingleton.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace pellum::common {

class CustomerUpdateMono : public MBSingleton<CustomerUpdateMono> {
public:
    using Action = Delegate<void()>;

    // Empties the lists. Deliberately does not register the hub: only
    // Instance() does.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Empty actions are ignored.
    void Subscribe(const Action& updateFunction);
    void SubscribeFixedUpdate(const Action& updateFunction);
    void SubscribeLateUpdate(const Action& updateFunction);
    // Remove the last equal action; nothing when there is none.
    void Unsubscribe(const Action& updateFunction);
    void UnsubscribeFixedUpdate(const Action& updateFunction);
    void UnsubscribeLateUpdate(const Action& updateFunction);

    // Starts OnSetTimer on the hub. `t` is in game seconds (scaled; frozen
    // at time scale 0) or, with realTime, in real seconds. A delay of 0 or
    // less still waits for the next routine pass. Empty handle when the hub
    // cannot run routines (its object inactive or the component disabled).
    engine::RoutineHandle SetTimer(float t, std::function<void()> callback, bool realTime = false);
    // The timer routine, not started: one wait of `t`, then `callback` if given.
    static engine::Routine OnSetTimer(float t, std::function<void()> callback, bool realTime = false);
    // Stops a timer started on the hub, so its callback is never called. An
    // empty or ended handle does nothing.
    void CancelTimer(engine::RoutineHandle handle);

    size_t UpdateCount() const { return _OnUpdate ? _OnUpdate->size() : 0; }
    size_t FixedUpdateCount() const { return _OnFixedUpdate ? _OnFixedUpdate->size() : 0; }
    size_t LateUpdateCount() const { return _OnLateUpdate ? _OnLateUpdate->size() : 0; }

private:
    using ActionList = std::vector<Action>;
    using ListPtr = std::shared_ptr<const ActionList>;
    static void Add(ListPtr& list, const Action& a);
    static void Remove(ListPtr& list, const Action& a);
    static void CallAll(const ListPtr& list, const char* which);

    ListPtr _OnUpdate, _OnFixedUpdate, _OnLateUpdate;
    std::vector<Action> _ActionsClearBuff;  // kept for the interface; unused
};

// Keeps its scene object (a root) across scene loads.
class DontDestroy : public engine::Component {
public:
    void Awake() override;
};

}  // namespace pellum::common
