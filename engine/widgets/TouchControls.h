#pragma once
// The on-screen touch controls of the in-game screen: a joystick and an
// action button. Keyboard and game controller feed the same reports, so
// the game cannot tell which device was used.
//
// Reports are Signals (see Signal.h); subscribe with Connect and keep the
// token to Disconnect. They are emitted by the widget system at frame
// begin, after input has been applied and touches hit-tested, and before
// Start and Update; subscribers run synchronously inside the report.
//
// Joystick
//   onMove(Vector2 axis)  every frame while the stick is engaged and the
//                         axis is off-centre (|axis| > deadZone); each
//                         component -1..1, magnitude <= 1, y up.
//   onMoveEnd()           once, when the stick is let go (touch released,
//                         keys released, pad stick back in its dead zone),
//                         and when the joystick is deactivated, disabled or
//                         UI input is switched off while engaged.
//   Sources, first engaged wins: the touch that went down on the
//   joystick's widget (axis = finger offset from the widget's centre /
//   radius); the keys of upKeys, downKeys, leftKeys, rightKeys (default
//   W S A D and the arrow keys; a full axis, diagonals normalised to
//   magnitude 1; holding a walkKeys key, default "Left Shift" or "Right
//   Shift", scales it to 0.35: a walk; with walkToggle each press of a
//   walk key switches walking on or off instead); the pad's "leftx"/"lefty"
//   axes (SDL convention, lefty positive down; rescaled past padDeadZone).
//   The thumb object, when set, follows the axis (local x, y = axis x radius).
//
// ActionButton
//   onDown()     when it goes down;
//   onPressed()  every frame while held, starting with the down frame;
//   onUp()       when released (also when hidden, deactivated or UI input
//                goes off while held).
//   Sources: a touch on its widget; keys in `keys` (default "Space",
//   "Return", "pad:a"), which must go down while the button is visible.
//   A touch that goes down and up within one frame still reports down,
//   pressed and up in that frame.
//   SetVisible(false) hides the button's whole subtree (still laid out, but
//   not drawn, not touchable, keys ignored).
//
// JSON forms:
//   {"type": "engine.Joystick", "radius": 80, "thumb": {"ref": "Thumb"},
//    "deadZone": 0.05, "padDeadZone": 0.25, "keyboard": true,
//    "upKeys": ["W", "Up"], "downKeys": [...], "leftKeys": [...], "rightKeys": [...],
//    "walkKeys": ["Left Shift", "Right Shift"], "walkToggle": false}
//   {"type": "engine.ActionButton", "visible": true,
//    "keys": ["Space", "Return", "pad:a"]}
//   Both need a Widget on their object as the touch area.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Signal.h"

#include <string>
#include <vector>

namespace engine {

class Transform;

class Joystick : public Component, public PointerHandler {
public:
    float radius = 80;
    Ref<Transform> thumb;
    float deadZone = 0.05f;
    float padDeadZone = 0.25f;
    bool keyboard = true;
    std::vector<std::string> upKeys{"W", "Up"}, downKeys{"S", "Down"}, leftKeys{"A", "Left"}, rightKeys{"D", "Right"};
    std::vector<std::string> walkKeys{"Left Shift", "Right Shift"};
    bool walkToggle = false;

    Signal<Vector2> onMove;
    Signal<> onMoveEnd;

    static constexpr float kWalkScale = 0.35f;

    bool IsEngaged() const { return engaged_; }
    Vector2 Axis() const { return axis_; }

    // Per-frame report step (the widget system calls it; `keysAllowed` is
    // false while an input field has the keyboard, `inputOn` false while UI
    // input is off).
    void Tick(bool keysAllowed, bool inputOn);

    void OnDisable() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerDrag(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

    // Toggle-to-walk: whether walking is switched on.
    bool Walking() const { return walking_; }

private:
    Vector2 KeyboardAxis() const;
    Vector2 TouchAxis(const PointerEvent& e) const;
    void Release();
    void PlaceThumb(Vector2 axis);
    int finger_ = -2;  // -2: no touch
    Vector2 touchAxis_;
    bool touchTapped_ = false;  // went down and up within one frame
    bool engaged_ = false;
    bool walking_ = false;
    Vector2 axis_;
};

class ActionButton : public Component, public PointerHandler {
public:
    bool visible = true;
    std::vector<std::string> keys{"Space", "Return", "pad:a"};

    Signal<> onDown;
    Signal<> onUp;
    Signal<> onPressed;

    bool Visible() const { return visible; }
    void SetVisible(bool v);
    bool IsHeld() const { return held_; }

    void Tick(bool keysAllowed, bool inputOn);

    void OnDisable() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    bool AcceptsPointer() const override { return visible; }

private:
    void Release();
    bool touchHeld_ = false;
    bool touchTapped_ = false;
    bool keyHeld_ = false;
    bool held_ = false;
};

}  // namespace engine
