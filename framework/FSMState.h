#pragma once
// FSMState<T>: one state of an FSMManager<T>, identified by the integer id
// it was added under. Main thread only.
#include "framework/FSMAction.h"

#include "engine/core/Log.h"

#include <any>
#include <map>
#include <memory>
#include <string>

namespace pellum::common {

template <class T> class FSMManager;

template <class T>
class FSMState {
public:
    virtual ~FSMState() = default;

    // Steps, all no-ops in the base (Check accepts).
    virtual void SendParam(const std::any& param) {}
    virtual bool Check(T* owner) { return true; }
    virtual void Enter(T* owner) {}
    virtual void Run(T* owner) {}
    virtual void Exit(T* owner) {}

    // Whether the machine lets this state be entered (see DisableState).
    bool Available() const;
    void SetAvailable(bool available);

    // A second action for the same target is refused with a warning; the
    // first one stays.
    void AddAction(int toStateId, std::shared_ptr<FSMAction<T>> action) {
        if (!action) return;
        if (_actions.count(toStateId)) {
            engine::Log::Warning("has exist the action key:" + std::to_string(toStateId));
            return;
        }
        action->ownerState = this;
        action->targetId = toStateId;
        _actions.emplace(toStateId, std::move(action));
    }
    void RemoveAction(int stateId) {
        if (_actions.erase(stateId) == 0) engine::Log::Warning("not exist the eventID:" + std::to_string(stateId));
    }
    std::shared_ptr<FSMAction<T>> GetAction(int stateId) const {
        auto it = _actions.find(stateId);
        return it == _actions.end() ? nullptr : it->second;
    }

    FSMManager<T>* Machine = nullptr;  // set by FSMManager::AddState
    int ID = 0;                        // set by FSMManager::AddState

protected:
    std::map<int, std::shared_ptr<FSMAction<T>>> _actions;
};

}  // namespace pellum::common

#include "framework/FSMManager.h"

namespace pellum::common {

template <class T>
bool FSMState<T>::Available() const {
    return !Machine || Machine->IsAvailable(ID);
}

template <class T>
void FSMState<T>::SetAvailable(bool available) {
    if (!Machine) return;
    if (available) Machine->EnableState({ID});
    else Machine->DisableState({ID});
}

}  // namespace pellum::common
