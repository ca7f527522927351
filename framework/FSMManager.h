#pragma once
// FSMManager<T>: a state machine over integer state ids, owned by one T.
// It has no current state until the first SetState. Main thread only.
//
// SetCurrentState(id), in this order:
//   1. an id in the disabled list: nothing, silently;
//   2. an id with no state: error "<simple name of T> Not Contains State : <id>";
//   3. the target's Check(owner) refuses: nothing;
//   4. lastStateId = the current id (-1 with no current state);
//   5. Exit(owner) of the current state, if any;
//   6. the target becomes current; Enter(owner).
// Switching to the current state exits and enters it again.
#include "framework/FSMState.h"
#include "framework/TypeNames.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellum::common {

template <class T>
class FSMManager {
public:
    using State = FSMState<T>;

    explicit FSMManager(T* owner) : _owner(owner) {}
    FSMManager(const FSMManager&) = delete;
    FSMManager& operator=(const FSMManager&) = delete;

    // An empty state or an id already present is ignored silently.
    void AddState(int stateID, std::shared_ptr<State> state) {
        if (!state || Find(stateID)) return;
        state->Machine = this;
        state->ID = stateID;
        _states.emplace_back(stateID, std::move(state));
    }
    void RemoveState(int stateID) {
        auto it = std::find_if(_states.begin(), _states.end(), [&](const auto& e) { return e.first == stateID; });
        if (it != _states.end()) _states.erase(it);
    }
    State* GetState(int stateId) const { return Find(stateId).get(); }
    // The first state (in the order added) whose class has this simple name.
    State* GetState(std::string_view simpleClassName) const {
        for (const auto& [id, s] : _states)
            if (SimpleTypeName(typeid(*s)) == simpleClassName) return s.get();
        return nullptr;
    }
    // The first state whose class has the simple name of S (not a subclass of S).
    template <class S>
    S* GetState() const {
        return dynamic_cast<S*>(GetState(SimpleTypeNameOf<S>()));
    }

    int CurrentStateId() const { return currrentState ? currrentState->ID : -1; }
    State* CurrentState() const { return currrentState.get(); }
    int LastStateId() const { return lastStateId; }
    T* Owner() const { return _owner; }

    void SetState(int stateId) { SetCurrentState(stateId); }
    void SetState(State* state) {
        if (state) SetCurrentState(state->ID);
    }

    void SetCurrentState(int stateId) {
        if (!IsAvailable(stateId)) return;
        std::shared_ptr<State> target = Find(stateId);
        if (!target) {
            engine::Log::Error(SimpleTypeNameOf<T>() + " Not Contains State : " + std::to_string(stateId));
            return;
        }
        if (!target->Check(_owner)) return;
        lastStateId = CurrentStateId();
        std::shared_ptr<State> previous = currrentState;  // kept alive through its Exit
        if (previous) previous->Exit(_owner);
        currrentState = target;
        target->Enter(_owner);
    }

    void RevertLastState() { SetCurrentState(lastStateId); }

    std::vector<State*> GetAllStates() const {
        std::vector<State*> out;
        out.reserve(_states.size());
        for (const auto& e : _states) out.push_back(e.second.get());
        return out;
    }
    void ForEachState(const std::function<void(State*)>& action) {
        if (!action) return;
        for (State* s : GetAllStates()) action(s);
    }

    void DisableState(const std::vector<int>& ids) {
        for (int id : ids)
            if (std::find(disableList.begin(), disableList.end(), id) == disableList.end()) disableList.push_back(id);
    }
    void EnableState(const std::vector<int>& ids) {
        for (int id : ids) {
            auto it = std::find(disableList.begin(), disableList.end(), id);
            if (it != disableList.end()) disableList.erase(it);
        }
    }
    bool IsAvailable(int stateId) const {
        return std::find(disableList.begin(), disableList.end(), stateId) == disableList.end();
    }

    void Run() {
        if (std::shared_ptr<State> s = currrentState) s->Run(_owner);
    }

protected:
    std::shared_ptr<State> Find(int stateId) const {
        for (const auto& e : _states)
            if (e.first == stateId) return e.second;
        return nullptr;
    }

    T* _owner;
    int lastStateId = -1;
    std::shared_ptr<State> currrentState;
    std::vector<std::pair<int, std::shared_ptr<State>>> _states;  // in the order added
    std::vector<int> disableList;
};

}  // namespace pellum::common
