#pragma once
// SMExecutor: carries out one story action on the story clock. The timeline
// (SMTimeLine) makes one per enabled action when a story starts and calls
// Update(time) every frame with the story time.
//
// Update moves through the states, at most one step per call:
//   Ready    -> Started   when time >= startTime            (OnStart)
//   Started  -> Complete  when time >= startTime + duration (OnComplete)
//   Complete -> None      next call, for loopType Once: the executor leaves
//                         the timeline's list; other loop types stay complete
// so an action that starts and ends in the same frame starts in one frame
// and completes in the next. When the story ends or is torn down every
// executor still listed gets state None and OnCancel, so OnCancel must be
// safe after OnComplete (it undoes only what is still there).
//
// Bad story data (a missing model, copy, clip, sound or text) is logged by
// the executor with the story and action it belongs to, and that action
// does nothing; the story plays on.
#include "storymaker/SMAction.h"

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace pellum::storymaker {

class SMTimeLine;

class SMExecutor {
public:
    SMExecutor(std::shared_ptr<SMAction> action, SMTimeLine* timeLine);
    virtual ~SMExecutor() = default;

    engine::Ref<SMTimeLine> timeLine;
    std::shared_ptr<SMAction> action;
    ExecutorState state = ExecutorState::Ready;

    virtual void OnStart() {}
    virtual void OnComplete() {}
    virtual void OnCancel() {}

    void Update(float time);
    // State None, then OnCancel.
    void Dispose();

    // The action as its concrete class; nullptr (and an error) for another class.
    template <class T>
    T* GetAction() const {
        T* a = dynamic_cast<T*>(action.get());
        if (!a) WrongAction();
        return a;
    }

protected:
    // "Story Story-1-1: action 3 (SAMove)", for log lines.
    std::string Where() const;
    void Fail(const std::string& what) const;
    // The runtime copy of `obj` (activated), or nullptr after logging that
    // no earlier SABorn of this story made it.
    engine::SceneObject* RequireCopy(const std::string& obj) const;

private:
    void WrongAction() const;
};

}  // namespace pellum::storymaker
