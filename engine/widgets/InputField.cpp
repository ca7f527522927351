/*
 * Edits one line of UTF-8 text and mirrors it into a label. OnKey turns key names into edits that
 * pass through SetText, which stores the text, redraws and then reports the change. The focus
 * itself is held by the widget system, so it must be changed there before Refresh chooses between
 * cursor, text and placeholder.
 */
#include "engine/widgets/InputField.h"

#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetSystem.h"

#include <cctype>

namespace engine {

namespace {
// Skips UTF-8 continuation bytes, so a two-byte accented letter counts once.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

bool InputField::IsFocused() const { return WidgetSystem::FocusedField() == this; }

void InputField::Focus() {
    if (!IsActiveAndEnabled()) return;
    WidgetSystem::SetFocusedField(this);
    Refresh();
}

void InputField::Unfocus() {
    // The check keeps a field that is being disabled from taking the focus away from another one.
    if (IsFocused()) WidgetSystem::SetFocusedField(nullptr);
    Refresh();
}

void InputField::OnDisable() { Unfocus(); }

void InputField::SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    Refresh();
    onChange.Emit(text);
}

void InputField::OnKey(const std::string& key, bool shift) {
    if (key == "Return" || key == "Keypad Enter") {
        // A copy, so each subscriber receives the submitted text even if an earlier one calls
        // SetText.
        std::string submitted = text;
        Unfocus();
        onSubmit.Emit(submitted);
        return;
    }
    if (key == "Escape") {
        Unfocus();
        return;
    }
    if (key == "Backspace") {
        if (text.empty()) return;
        // Continuation bytes go first, then the lead byte, so one press removes a whole multi-byte
        // character.
        std::string t = text;
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
        if (!t.empty()) t.pop_back();
        SetText(std::move(t));
        return;
    }
    std::string ch;
    if (key == "Space") ch = " ";
    else if (key.size() == 1 && std::isprint(static_cast<unsigned char>(key[0])))
        ch = std::string(1, static_cast<char>(shift ? std::toupper(static_cast<unsigned char>(key[0]))
                                                    : std::tolower(static_cast<unsigned char>(key[0]))));
    if (ch.empty()) return;
    if (maxLength > 0 && CharCount(text) >= static_cast<size_t>(maxLength)) return;
    SetText(text + ch);
}

void InputField::Refresh() {
    if (!label) return;
    if (IsFocused()) label->SetText(text + "|");
    else label->SetText(text.empty() ? placeholder : text);
}

}  // namespace engine
