#pragma once
// A one-line text entry. A tap focuses it (one field at a time); while
// focused it takes the keyboard: single-character key names type (letters
// lower case unless Shift is held), "Space" types a blank, "Backspace"
// deletes the last character, "Return" submits (onSubmit) and unfocuses,
// "Escape" unfocuses. While a field is focused, key shortcuts and the
// touch controls' keys are ignored. A tap elsewhere unfocuses it.
//
// JSON form:
//   {"type": "engine.InputField", "label": {"ref": "Text"}, "text": "",
//    "placeholder": "Name", "maxLength": 0}
//   label shows the text (or the placeholder while empty and unfocused);
//   maxLength 0: no limit (counted in characters).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Signal.h"

#include <string>

namespace engine {

class Label;

class InputField : public Component, public PointerHandler {
public:
    Ref<Label> label;
    std::string text;
    std::string placeholder;
    int maxLength = 0;

    Signal<const std::string&> onChange;
    Signal<const std::string&> onSubmit;

    bool IsFocused() const;
    void Focus();
    void Unfocus();
    void SetText(std::string t);
    // One key going down while focused (the widget system feeds them).
    void OnKey(const std::string& keyName, bool shift);

    void Awake() override { Refresh(); }
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override { Focus(); }

private:
    void Refresh();
};

}  // namespace engine
