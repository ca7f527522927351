#pragma once
// The editor's undo history: snapshots of the whole item list (canonical
// text) with the selection. Every change is one step; a drag is one step
// from where it began to where it ended. Recording a step drops the redo
// branch. At most kMaxSteps steps are kept (the oldest go first).
#include <cstddef>
#include <deque>
#include <string>

namespace pellum::levelmaker {

struct EditorSnapshot {
    std::string list;   // the item list, canonical text
    int selected = -1;  // index of the selected item, -1 for none
    bool operator==(const EditorSnapshot&) const = default;
};

class EditorHistory {
public:
    static constexpr size_t kMaxSteps = 200;

    // The state before and after a change; equal states record nothing.
    void Record(const EditorSnapshot& before, const EditorSnapshot& after);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The state to go back to (the step moves to the redo list).
    EditorSnapshot Undo();
    EditorSnapshot Redo();
    void Clear();
    size_t UndoCount() const { return undo_.size(); }

private:
    struct Step {
        EditorSnapshot before, after;
    };
    std::deque<Step> undo_, redo_;
};

}  // namespace pellum::levelmaker
