/*
 * Keeps two stacks whose backs are the next steps to undo and redo; a step moves between them
 * whole, so it can go back and forth repeatedly.
 */
#include "editor/EditorHistory.h"

namespace pellum::levelmaker {

void EditorHistory::Record(const EditorSnapshot& before, const EditorSnapshot& after) {
    // Only the lists are compared: a change of selection alone is no step.
    if (before.list == after.list) return;
    undo_.push_back({before, after});
    if (undo_.size() > kMaxSteps) undo_.pop_front();
    redo_.clear();
}

// Call only when CanUndo() holds: back() on an empty deque is undefined.
EditorSnapshot EditorHistory::Undo() {
    Step s = undo_.back();
    undo_.pop_back();
    redo_.push_back(s);
    return s.before;
}

EditorSnapshot EditorHistory::Redo() {
    Step s = redo_.back();
    redo_.pop_back();
    undo_.push_back(s);
    return s.after;
}

void EditorHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace pellum::levelmaker
