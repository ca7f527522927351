/*
 * Keeps a value from 0 to 1 and shows it through a fill and a thumb. Pointer and key input both
 * end in Set, which cleans the value, redraws and then notifies.
 */
#include "engine/widgets/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Awake() {
    // NaN is the one value unequal to itself, and clamp would let it through.
    value = value == value ? std::clamp(value, 0.f, 1.f) : 0.f;
    Show();
}

void Slider::Show() {
    if (fill) fill->SetFillAmount(value);
    if (!thumb) return;
    Widget* track = GetComponent<Widget>();
    if (!track) return;
    const Rect r = track->LocalRect();
    Vector3 p = thumb->LocalPosition();
    thumb->SetLocalPosition({r.x + r.width * value, p.y, p.z});
}

void Slider::Set(float v, bool notify) {
    v = v == v ? std::clamp(v, 0.f, 1.f) : 0.f;
    // Snaps to the nearest step: with 4 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    if (steps > 0) v = std::round(v * static_cast<float>(steps)) / static_cast<float>(steps);
    if (v == value) return;
    value = v;
    Show();
    if (!notify) return;
    Ref<Slider> keep(this);
    onChange.Emit(this);
    // A subscriber may have destroyed or hidden the slider, in which case the notice is not sent.
    if (!keep || !Owner()->ActiveInHierarchy()) return;
    SendToReceiver(Owner(), target.Get(), notice, std::any(this));
}

void Slider::Step(int direction) {
    if (!IsActiveAndEnabled() || direction == 0) return;
    const float step = steps > 0 ? 1.f / static_cast<float>(steps) : 0.1f;
    Set(value + (direction > 0 ? step : -step));
}

void Slider::FromPointer(const PointerEvent& e) {
    Widget* track = GetComponent<Widget>();
    if (!track || e.localPosition.x != e.localPosition.x) return;
    const Rect r = track->LocalRect();
    if (r.width <= 0) return;
    Set((e.localPosition.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsActiveAndEnabled()) FromPointer(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    if (IsActiveAndEnabled()) FromPointer(e);
}

}  // namespace engine
