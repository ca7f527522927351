#pragma once
// FSMAction<T>: an optional transition from one state (ownerState) to
// targetId, with a routine run before the switch and one after it. The
// owner's SwicthTo runs them on the owner component (FSMOwner.h).
#include "engine/core/Routine.h"

namespace pellum::common {

template <class T> class FSMState;

template <class T>
class FSMAction {
public:
    virtual ~FSMAction() = default;

    // Waits one frame.
    virtual engine::Routine OnSwithBefore() { co_await engine::NextFrame(); }
    // Waits one frame.
    virtual engine::Routine OnSwithAfter() { co_await engine::NextFrame(); }

    FSMState<T>* ownerState = nullptr;  // set by FSMState::AddAction
    int targetId = 0;                   // set by FSMState::AddAction
    bool isRunning_Before = false;
    bool isRunning_After = false;
    // When true after the before-routine, the switch does not happen. The
    // framework never clears it: an action cancelled once stays cancelled
    // until its owner clears the flag.
    bool Canceled = false;
};

}  // namespace pellum::common
