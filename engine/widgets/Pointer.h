#pragma once
// Touches as widgets receive them. The widget system hit-tests each new
// touch against the drawn widgets (topmost first) and the touch then
// belongs to the first widget it landed on until it ends: every later
// phase goes to the same handler, wherever the finger moves.
#include "engine/math/Vector.h"

namespace engine {

struct PointerEvent {
    int fingerId = 0;        // -1 for a replayed tap
    Vector2 screenPosition;  // pixels, origin bottom-left
    Vector2 localPosition;   // in the widget's local space (virtual pixels)
    bool over = false;       // the point is inside the widget's rect
    bool canceled = false;   // the touch was cancelled (or UI input was switched off)
};

// Implemented by interactive components (buttons, toggles, touch controls,
// input fields). Found on the hit widget's object with GetComponent, so a
// component may implement it next to its Component base.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    // Release (or cancel). A click follows when the touch ends over the
    // widget that took it.
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // False makes the handler's widget let touches through (a disabled
    // button still blocks them; hidden controls do not).
    virtual bool AcceptsPointer() const { return true; }
};

}  // namespace engine
