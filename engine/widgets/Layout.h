#pragma once
// Layout helpers: grids that place their children, and anchors that tie an
// object to an edge of the screen or of another widget. Both run in the
// widget system's layout pass (at frame begin and again before drawing),
// parents before children.
//
// JSON forms:
//   {"type": "engine.Grid", "arrangement": 0, "cellWidth": 200,
//    "cellHeight": 60, "maxPerLine": 0, "pivot": [0, 1],
//    "hideInactive": true, "sortByName": false}
//   arrangement 0: children run left to right, wrapping into rows after
//   maxPerLine (0: one row); 1: top to bottom, wrapping into columns.
//   The block of child origins is placed by pivot: [0, 1] puts the first
//   child at the grid's origin, [0.5, 0.5] centres the block on it.
//   A grid lays out when enabled and on Reposition() ("lay out again").
//
//   {"type": "engine.Anchor", "target": {"ref": "..."}, "side": [0, 0],
//    "offset": [120, 120], "stretch": 0, "padding": [0, 0, 0, 0]}
//   The target rect: the target's Widget rect, or the screen when the
//   target is empty, a UI root or has no widget. side (0..1) is the point
//   of that rect the object sits on ([0, 0] bottom-left, [1, 1]
//   top-right), plus offset (virtual pixels). stretch 1 horizontal,
//   2 vertical, 3 both: the object's Widget takes the target's size less
//   padding (left, bottom, right, top) and is placed to cover it (side
//   and offset then apply only on the unstretched axis).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Widget;

class Grid : public Component {
public:
    enum Arrangement { Horizontal = 0, Vertical = 1 };
    int arrangement = Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    Vector2 pivot{0, 1};
    bool hideInactive = true;
    bool sortByName = false;

    void Reposition();
    void OnEnable() override { pending_ = true; }
    bool RepositionPending() const { return pending_; }

private:
    bool pending_ = true;
};

class Anchor : public Component {
public:
    enum Stretch { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
    Ref<SceneObject> target;
    Vector2 side{0.5f, 0.5f};
    Vector2 offset;
    int stretch = None;
    Vector4 padding;

    // Makes `widget` cover `target` (a screen object: the whole screen).
    static Anchor* StretchTo(Widget* widget, SceneObject* target);
    // Applies the anchor now; the widget system calls it every layout pass.
    void Apply();
};

}  // namespace engine
