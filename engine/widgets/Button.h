#pragma once
// Buttons, toggles and pop-up lists: the interactive widgets of screens.
//
// Click delivery. A click (a touch that goes down and up on the button, a
// replayed tap "Screen/Object", or a shortcut key) makes the button:
//   1. emit `onClick` (code subscribers) and WidgetSystem::Clicks();
//   2. send the named notice `notice` (default "OnClickEventEntry") with
//      the clicked button's SceneObject* (std::any holding SceneObject*):
//      to `target` when set, otherwise to the nearest object at or above
//      the button that has a receiver for that notice (the screen). Only
//      that one object gets it, so a component that forwards clicks to its
//      parent (a backdrop) does not make the screen see them twice.
// A disabled button (isEnabled false) still catches touches but does
// nothing. "OnHover" (bool) notices sent to a button's object show its
// hover colour (the message box flash).
//
// JSON forms:
//   {"type": "engine.Button", "isEnabled": true, "notice": "OnClickEventEntry",
//    "target": {"ref": "..."}, "tweenTarget": {"ref": "..."},
//    "hoverColor": [r,g,b,a], "pressedColor": [...], "disabledColor": [...],
//    "keys": ["Escape", "pad:start"], "navigable": true}
//   The hit area is the Widget on the button's object (a Sprite, a Label
//   or a plain engine.Widget). tweenTarget (default: that widget) is
//   tinted with the state colours. keys: a key going down clicks the
//   topmost active button that lists it (one button per key and frame).
//
//   {"type": "engine.Toggle", "value": false, "group": 0,
//    "optionCanBeNone": false, "checkmark": {"ref": "Check"},
//    "notice": "OnToggleChange", "target": {"ref": "..."}}
//   A tap flips the value; in a group (group != 0, across all toggles)
//   turning one on turns the others off, and a tap cannot turn the last
//   one off unless optionCanBeNone. Every change (also from code) emits
//   `onChange` and sends `notice` with the Toggle* (std::any holding
//   engine::Toggle*) the same way buttons send clicks. checkmark (a
//   widget) is shown (alpha 1) while on and hidden (alpha 0) while off.
//   A Button on the same object also gets the tap (toggle first when it
//   comes first on the object).
//
//   {"type": "engine.PopupList", "items": ["A", "B"], "value": "A",
//    "label": {"ref": "Label"}}
//   A tap selects the next item; label (optional) shows the value.
#include "engine/core/Object.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Signal.h"
#include "engine/widgets/Widget.h"

#include <any>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Label;

// Sends `notice` with `arg` to `target` when it is set, otherwise to the
// nearest object from `from` upwards that has a receiver. False when
// nobody received it.
bool SendToReceiver(SceneObject* from, SceneObject* target, const std::string& notice, const std::any& arg);

class Button : public Component, public PointerHandler {
public:
    bool isEnabled = true;
    std::string notice = "OnClickEventEntry";
    Ref<SceneObject> target;
    Ref<Widget> tweenTarget;
    Color hoverColor{0.85f, 0.9f, 1.f, 1.f};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1.f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 0.7f};
    std::vector<std::string> keys;
    // A stop of the keyboard and pad focus (WidgetSystem.h).
    bool navigable = true;

    Signal<SceneObject*> onClick;

    Button();
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool enabled);
    // Clicks as a touch would; ignored while disabled or inactive.
    void Click();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerDrag(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

private:
    void ApplyTint();
    Widget* TintTarget() const;
    bool pressed_ = false;
    bool hovered_ = false;
};

class Toggle : public Component, public PointerHandler {
public:
    bool value = false;
    int group = 0;
    bool optionCanBeNone = false;
    Ref<Widget> checkmark;
    std::string notice = "OnToggleChange";
    Ref<SceneObject> target;

    Signal<Toggle*> onChange;

    Toggle();
    ~Toggle() override;
    bool Value() const { return value; }
    // Sets the value; in a group, turning on turns the others off. Each
    // toggle whose value changes notifies.
    void Set(bool on, bool notify = true);

    void Awake() override;
    void OnPointerClick(const PointerEvent&) override;

private:
    void ShowCheckmark();
};

class PopupList : public Component, public PointerHandler {
public:
    std::vector<std::string> items;
    std::string value;
    Ref<Label> label;

    Signal<const std::string&> onChange;

    void Awake() override;
    void Select(const std::string& item);
    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace engine
