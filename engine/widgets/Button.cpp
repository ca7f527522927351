/*
 * Turns pointer events into state changes, signals and notices for buttons, toggles and pop-up
 * lists. Buttons and toggles first emit their signals to code subscribers, then share one routine
 * that delivers the notice to a single object. Since handlers can destroy the sender, a reference
 * to it is tested between those steps. Toggles also keep a common list of woken instances, through
 * which a group switches its other members off.
 */
#include "engine/widgets/Button.h"

#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetSystem.h"

#include <algorithm>

namespace engine {

bool SendToReceiver(SceneObject* from, SceneObject* target, const std::string& notice, const std::any& arg) {
    if (target) {
        // An inactive explicit target ends the delivery; the parents are not tried instead.
        if (!target->ActiveInHierarchy()) return false;
        target->SendMessage(notice, arg);
        return true;
    }
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject* o = t->Owner();
        for (auto& c : o->Components())
            if (c->IsAlive() && c->HasNotice(notice)) {
                // The loop is left right after sending, so a receiver may change the object's
                // components.
                o->SendMessage(notice, arg);
                return true;
            }
    }
    return false;
}

// ---- Button ----

Button::Button() {
    OnNotice("OnHover", [this](const std::any& a) {
        // The pointer form of any_cast gives null for an argument that is not a bool, which counts
        // as not hovered.
        const bool* on = std::any_cast<bool>(&a);
        hovered_ = on && *on;
        ApplyTint();
    });
}

Widget* Button::TintTarget() const {
    if (tweenTarget) return tweenTarget.Get();
    return GetComponent<Widget>();
}

void Button::ApplyTint() {
    Widget* w = TintTarget();
    if (!w) return;
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    if (!isEnabled) w->SetTint(disabledColor);
    else if (pressed_) w->SetTint(pressedColor);
    else if (hovered_) w->SetTint(hoverColor);
    else w->SetTint(Color::White());
}

void Button::SetIsEnabled(bool enabled) {
    isEnabled = enabled;
    if (!enabled) pressed_ = false;
    ApplyTint();
}

void Button::OnEnable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    if (Widget* w = TintTarget()) w->SetTint(isEnabled ? Color::White() : disabledColor);
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = isEnabled;
    ApplyTint();
}

void Button::OnPointerDrag(const PointerEvent& e) {
    // Sliding off the button drops the pressed colour and sliding back restores it; the tint is
    // only set when this changes.
    bool p = isEnabled && e.over;
    if (p != pressed_) {
        pressed_ = p;
        ApplyTint();
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
    if (!isEnabled || !IsActiveAndEnabled()) return;
    SceneObject* self = Owner();
    // Subscribers may destroy the button's object, so this is tested after each signal before
    // `self` is used again.
    Ref<SceneObject> keep(self);
    EventTrace::Emit("widget.click", WidgetSystem::TapNameFor(self));
    onClick.Emit(self);
    if (!keep) return;
    WidgetSystem::Clicks().Emit(self);
    if (!keep) return;
    SendToReceiver(self, target.Get(), notice, std::any(self));
}

// ---- Toggle ----

namespace {
std::vector<Ref<Toggle>>& AllToggles() {
    static std::vector<Ref<Toggle>> all;
    return all;
}
}  // namespace

Toggle::Toggle() = default;

Toggle::~Toggle() {
    // Entries whose toggle is already gone are dropped along with this one.
    auto& all = AllToggles();
    all.erase(std::remove_if(all.begin(), all.end(), [this](const Ref<Toggle>& t) { return !t || t.Get() == this; }),
              all.end());
}

// Only toggles that took part in play (woken; template copies in the asset
// scene never are) belong to groups.
void Toggle::Awake() {
    AllToggles().emplace_back(this);
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->SetAlpha(value ? 1.f : 0.f);
}

void Toggle::Set(bool on, bool notify) {
    if (on == value) return;
    value = on;
    ShowCheckmark();
    if (on && group != 0) {
        // Works on a copy because notified handlers may create or destroy toggles, which changes
        // the shared list. The others go off and notify before this toggle does, so its own
        // subscribers hear last; the nested calls pass false and so never enter this block.
        std::vector<Ref<Toggle>> others(AllToggles());
        for (auto& t : others)
            if (t && t.Get() != this && t->group == group && t->value) t->Set(false, notify);
    }
    if (!notify) return;
    Ref<Toggle> keep(this);
    onChange.Emit(this);
    if (!keep || !Owner()->ActiveInHierarchy()) return;
    SendToReceiver(Owner(), target.Get(), notice, std::any(this));
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled()) return;
    // In a group, tapping the toggle that is on does nothing unless optionCanBeNone is set.
    if (group == 0 || !value || optionCanBeNone) Set(!value);
}

// ---- PopupList ----

void PopupList::Awake() {
    // The default is filled in without emitting onChange.
    if (value.empty() && !items.empty()) value = items.front();
    if (label) label->SetText(value);
}

void PopupList::Select(const std::string& item) {
    if (item == value) return;
    value = item;
    if (label) label->SetText(value);
    onChange.Emit(value);
}

void PopupList::OnPointerClick(const PointerEvent&) {
    if (items.empty() || !IsActiveAndEnabled()) return;
    auto it = std::find(items.begin(), items.end(), value);
    // With three items, index 2 leads to (2 + 1) % 3 = 0, the first again. A value not in the list
    // also leads to the first.
    size_t next = it == items.end() ? 0 : (static_cast<size_t>(it - items.begin()) + 1) % items.size();
    Select(items[next]);
}

}  // namespace engine
