/*
 * Turns touches, keys and pad state into joystick and button signals. The pointer handlers only
 * record what a finger did; Tick combines that with keys and pad and emits the reports. A touch
 * that begins and ends between two Ticks is kept in touchTapped_ so that the next one still
 * reports it. End signals come only from Release, which clears its flag before emitting, so a
 * subscriber that disables the control sets off no second one.
 */
#include "engine/widgets/TouchControls.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace engine {

namespace {

Vector2 ClampUnit(Vector2 v) {
    float m = v.Magnitude();
    return m > 1 ? v / m : v;
}

bool AnyHeld(const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}

bool AnyWentDown(const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

}  // namespace

Vector2 Joystick::KeyboardAxis() const {
    Vector2 v{(AnyHeld(rightKeys) ? 1.f : 0.f) - (AnyHeld(leftKeys) ? 1.f : 0.f),
              (AnyHeld(upKeys) ? 1.f : 0.f) - (AnyHeld(downKeys) ? 1.f : 0.f)};
    // Opposite keys have cancelled out by now. Up and right together give (1, 1), scaled to about
    // (0.71, 0.71), so a diagonal is no faster than a straight line.
    v = v.Normalized();
    if (walkToggle ? walking_ : AnyHeld(walkKeys)) v = v * Joystick::kWalkScale;
    return v;
}

namespace {

Vector2 PadAxis(float deadZone) {
    Vector2 v{Input::PadAxis("leftx"), -Input::PadAxis("lefty")};
    float m = v.Magnitude();
    if (m <= deadZone || m <= 0) return {};
    // Output starts from 0 at the rim of the dead zone instead of jumping: with deadZone 0.25, a
    // tilt of 0.625 gives 0.375 / 0.75 = 0.5.
    float k = deadZone < 1 ? std::min(1.f, (m - deadZone) / (1 - deadZone)) : 1.f;
    return v / m * k;
}

// Reports are not sent while the component or its object is being
// destroyed: subscribers may already be gone.
bool Dying(const Component* c) { return c->IsDying() || c->Owner()->IsDying() || !c->IsAlive(); }

}  // namespace

// ---- Joystick ----

Vector2 Joystick::TouchAxis(const PointerEvent& e) const {
    Widget* w = GetComponent<Widget>();
    Vector2 centre = w ? w->LocalRect().Center() : Vector2{};
    // The self-comparison is true only for NaN, which would otherwise spread into the axis and the
    // thumb position.
    if (radius <= 0 || e.localPosition.x != e.localPosition.x) return {};
    return ClampUnit((e.localPosition - centre) / radius);
}

void Joystick::PlaceThumb(Vector2 axis) {
    if (!thumb) return;
    Vector3 p = thumb->LocalPosition();
    thumb->SetLocalPosition({axis.x * radius, axis.y * radius, p.z});
}

void Joystick::Release() {
    if (!engaged_) return;
    engaged_ = false;
    axis_ = {};
    PlaceThumb({});
    if (!Dying(this)) onMoveEnd.Emit();
}

void Joystick::Tick(bool keysAllowed, bool inputOn) {
    if (!inputOn) {
        // With the finger forgotten, one still down when input comes back does nothing until it is
        // pressed again.
        finger_ = -2;
        touchTapped_ = false;
        Release();
        return;
    }
    if (walkToggle && keysAllowed && AnyWentDown(walkKeys)) walking_ = !walking_;
    Vector2 axis;
    bool active = false;
    // A touch wins even when centred: it counts as engaged with a zero axis, and movement keys and
    // pad are not read.
    if (finger_ != -2 || touchTapped_) {
        axis = touchAxis_;
        active = true;
    } else if (keyboard) {
        if (keysAllowed) axis = KeyboardAxis();
        if (axis.SqrMagnitude() <= 0) axis = PadAxis(padDeadZone);
        active = axis.SqrMagnitude() > 0;
    }
    if (active) {
        engaged_ = true;
        axis_ = axis;
        PlaceThumb(axis);
        if (axis.Magnitude() > deadZone) {
            // A subscriber may destroy this joystick; keep then turns empty and no member may be
            // touched.
            Ref<Component> keep(this);
            onMove.Emit(axis);
            if (!keep) return;
        }
    }
    if (touchTapped_) {
        touchTapped_ = false;
        active = false;
    }
    if (!active) Release();
}

void Joystick::OnDisable() {
    finger_ = -2;
    touchTapped_ = false;
    Release();
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    finger_ = e.fingerId;
    touchAxis_ = TouchAxis(e);
    touchTapped_ = false;
}

void Joystick::OnPointerDrag(const PointerEvent& e) {
    if (e.fingerId == finger_) touchAxis_ = TouchAxis(e);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.fingerId != finger_) return;
    finger_ = -2;
    // Released before any report saw the touch: report it once anyway.
    if (!engaged_ && !e.canceled) {
        touchAxis_ = TouchAxis(e);
        touchTapped_ = true;
    }
}

// ---- ActionButton ----

void ActionButton::Release() {
    if (!held_) return;
    held_ = false;
    if (!Dying(this)) onUp.Emit();
}

void ActionButton::SetVisible(bool v) {
    visible = v;
    if (!v) {
        touchHeld_ = touchTapped_ = keyHeld_ = false;
        Release();
    }
}

void ActionButton::Tick(bool keysAllowed, bool inputOn) {
    if (!inputOn || !visible) {
        touchHeld_ = touchTapped_ = keyHeld_ = false;
        Release();
        return;
    }
    bool anyKey = false, anyDown = false;
    if (keysAllowed)
        for (const std::string& k : keys) {
            anyKey = anyKey || Input::GetKey(k);
            anyDown = anyDown || Input::GetKeyDown(k);
        }
    // A key has to go down in a Tick that gets this far; one already held when the button is shown
    // does not press it.
    keyHeld_ = (keyHeld_ && anyKey) || anyDown;
    bool held = touchHeld_ || touchTapped_ || keyHeld_;
    touchTapped_ = false;
    Ref<Component> keep(this);
    if (held && !held_) {
        held_ = true;
        onDown.Emit();
        if (!keep) return;
    }
    // held_ is read again because an onDown subscriber may have hidden or disabled the button,
    // which has already ended the press.
    if (held_ && held) {
        onPressed.Emit();
        if (!keep) return;
    }
    // A tap is left out of this test, so it gives down, pressed and up within one Tick.
    if (held_ && !(touchHeld_ || keyHeld_)) Release();
}

void ActionButton::OnDisable() {
    touchHeld_ = touchTapped_ = keyHeld_ = false;
    Release();
}

void ActionButton::OnPointerDown(const PointerEvent&) {
    if (visible) touchHeld_ = true;
}

void ActionButton::OnPointerUp(const PointerEvent& e) {
    if (!touchHeld_) return;
    touchHeld_ = false;
    if (!held_ && !e.canceled) touchTapped_ = true;
}

}  // namespace engine
