#pragma once
// FSMOwner<T>: the component that owns a state machine (T is the owner
// class itself, deriving from FSMOwner<T>). Main thread only.
//
// SwicthTo(toState, param), in this order:
//   1. no machine: nothing;
//   2. a param and a state of that id: its SendParam(param) at once, also
//      when it is the current state (so it arrives before Exit and Enter);
//   3. no current state: SetState(toState) at once (actions are not used);
//   4. the current state has an action for toState: the routine
//      OnFSMAction(action) starts on this component and the switch happens
//      inside it, later;
//   5. otherwise SetState(toState).
// A switch asked for while an action's routine runs is not queued: both go
// ahead, and the routine switches when it gets there.
#include "framework/FSMManager.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <any>
#include <cassert>
#include <memory>

namespace pellum::common {

template <class T>
class FSMOwner : public engine::Component {
public:
    void Awake() override { SetUpFSM(); }
    void OnDestroy() override {}
    void Update() override {
        if (FSM) FSM->Run();
    }

    // Creates the machine if there is none. Derived owners call the base
    // first, then add their states.
    virtual void SetUpFSM() {
        if (!FSM) FSM = std::make_unique<FSMManager<T>>(GetMe<T>());
    }

    void SwicthTo(int toState, const std::any& param = {}) {
        if (!FSM) return;
        if (param.has_value())
            if (FSMState<T>* target = FSM->GetState(toState)) target->SendParam(param);
        FSMState<T>* current = FSM->CurrentState();
        if (!current) {
            FSM->SetState(toState);
            return;
        }
        if (std::shared_ptr<FSMAction<T>> action = current->GetAction(toState)) {
            StartRoutine(OnFSMAction(std::move(action)), "OnFSMAction");
            return;
        }
        FSM->SetState(toState);
    }

    // Before-routine, then (unless Canceled) the switch, then the after-routine.
    engine::Routine OnFSMAction(std::shared_ptr<FSMAction<T>> action) {
        action->isRunning_Before = true;
        co_await action->OnSwithBefore();
        action->isRunning_Before = false;
        if (action->Canceled) co_return;
        if (FSM) FSM->SetState(action->targetId);
        action->isRunning_After = true;
        co_await action->OnSwithAfter();
        action->isRunning_After = false;
    }

    // This component as the derived owner class T2; asking for a class this
    // component is not is a programming error.
    template <class T2>
    T2* GetMe() {
        T2* me = dynamic_cast<T2*>(this);
        assert(me && "FSMOwner::GetMe<T2>: this owner is not a T2; derive the owner class from FSMOwner<itself>");
        return me;
    }

    std::unique_ptr<FSMManager<T>> FSM;
};

}  // namespace pellum::common
