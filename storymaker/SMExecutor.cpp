/*
 * Steps one action through its states from the story time, and gives the concrete executors shared
 * means to find a copy and to report bad data. The new state is set before the matching hook runs,
 * so a hook sees the state it was called for.
 */
#include "storymaker/SMExecutor.h"

#include "storymaker/SMTimeLine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace pellum::storymaker {

SMExecutor::SMExecutor(std::shared_ptr<SMAction> a, SMTimeLine* t) : timeLine(t), action(std::move(a)) {}

void SMExecutor::Update(float time) {
    if (!action) return;
    switch (state) {
    case ExecutorState::Ready:
        // With startTime 2 and duration 3, OnStart runs in the first update at or after 2 and
        // OnComplete in a later one at or after 5. A long frame from 1.9 to 6 only starts the
        // action; the next update completes it.
        if (time >= action->startTime) {
            state = ExecutorState::Started;
            OnStart();
        }
        break;
    case ExecutorState::Started:
        if (time >= action->startTime + action->duration) {
            state = ExecutorState::Complete;
            OnComplete();
        }
        break;
    case ExecutorState::Complete:
        if (action->loopType == SMLoopType::Once) {
            state = ExecutorState::None;
            // This drops the list's reference to the executor; the snapshot held by
            // SMTimeLine::Update keeps it alive until the call returns.
            if (SMTimeLine* t = timeLine.Get()) t->RemoveExecutor(this);
        }
        break;
    case ExecutorState::None:
        break;
    }
}

void SMExecutor::Dispose() {
    state = ExecutorState::None;
    OnCancel();
}

std::string SMExecutor::Where() const {
    std::string story = "?";
    if (SMTimeLine* t = timeLine.Get())
        if (t->runData) story = t->runData->name;
    std::string cls = action ? action->ClassName() : std::string("?");
    // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    cls = cls.substr(cls.rfind('.') + 1);
    return "Story " + story + ": action " + std::to_string(action ? action->index : -1) + " (" + cls + ")";
}

void SMExecutor::Fail(const std::string& what) const { engine::Log::Error(Where() + ": " + what + "; skipped"); }

engine::SceneObject* SMExecutor::RequireCopy(const std::string& objPath) const {
    SMTimeLine* t = timeLine.Get();
    engine::SceneObject* copy = t ? t->GetRuntimeObj(ObjId(objPath)) : nullptr;
    if (!copy) Fail("no copy of \"" + objPath + "\" (no earlier SABorn of it in this story)");
    return copy;
}

void SMExecutor::WrongAction() const {
    engine::Log::Error(Where() + ": the executor was given an action of another class");
}

}  // namespace pellum::storymaker
