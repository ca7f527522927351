/*
 * Draws the key and pad bindings from the player's settings and passes clicks, slider moves and
 * awaited key presses on to PlayerOptions. Clicking a key row starts a wait: awaiting_ then names
 * the action and doubles as the state flag that Update tests each frame. A new key, a cancel and
 * hiding the screen all end the wait through StopWaiting, because the widget input switched off at
 * its start must come back on. Rows are redrawn from the settings by ShowBindings, so no copy of
 * the bindings is kept here.
 */
#include "ui/UI_Controls.h"

#include "ui/PlayerOptions.h"
#include "ui/UIManager.h"
#include "ui/UI_Localization.h"

#include "game/PlayerSettings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetSystem.h"

#include <cmath>

namespace orvane::indiegame {

namespace {

const char* const kActions[] = {"up", "down", "left", "right", "walk", "act", "pause"};

std::string ActionKey(const std::string& action) {
    if (action == "up") return "#ActionUp";
    if (action == "down") return "#ActionDown";
    if (action == "left") return "#ActionLeft";
    if (action == "right") return "#ActionRight";
    if (action == "walk") return "#ActionWalk";
    if (action == "act") return "#ActionAct";
    if (action == "pause") return "#ActionPause";
    return "#ActionBack";
}

// A null root, a path that is not found and an object without a Label all give null, so callers
// skip a row the layout lacks.
engine::Label* LabelUnder(engine::SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? root->GetTransform()->Find(path) : nullptr;
    return t ? t->Owner()->GetComponent<engine::Label>() : nullptr;
}

// Replaces only the first occurrence; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

UI_Controls::UI_Controls() {
    OnNotice("OnSliderChange", [this](const std::any& a) {
        const auto* s = std::any_cast<engine::Slider*>(&a);
        // Comparing pointers ignores notices from other sliders. The position is scaled into the
        // dead zone range: 0.5 gives 0.05 + 0.5 × 0.50 = 0.30. ShowBindings holds the inverse, so
        // the two must change together.
        if (s && *s == deadZone.Get())
            PlayerOptions::SetDeadZone(kDeadZoneMin + (*s)->Value() * (kDeadZoneMax - kDeadZoneMin));
    });
}

std::string UI_Controls::KeyGlyph(const std::string& key) {
    if (key == "Up") return "\u2191";
    if (key == "Down") return "\u2193";
    if (key == "Left") return "\u2190";
    if (key == "Right") return "\u2192";
    if (key == "Left Shift") return "Shift";
    if (key == "Right Shift") return "R-Shift";
    if (key == "Return") return "Enter";
    if (key == "Escape") return "Esc";
    return key;
}

// The mapping is fixed and reads no settings, so rebinding a key never alters the pad column.
std::string UI_Controls::PadControlOf(const std::string& action) {
    if (action == "up" || action == "down" || action == "left" || action == "right") return "stick:" + action;
    if (action == "walk") return "stick:half";
    if (action == "act") return "pad:a";
    if (action == "pause") return "pad:start";
    return "pad:b";
}

std::string UI_Controls::PadGlyph(const std::string& button, const std::string& kind) {
    if (button == "stick:up") return "L \u2191";
    if (button == "stick:down") return "L \u2193";
    if (button == "stick:left") return "L \u2190";
    if (button == "stick:right") return "L \u2192";
    if (button == "stick:half") return "L 50%";
    // A kind that is neither of these two falls through to the Xbox-style glyphs.
    const bool ps = kind == "playstation", nin = kind == "nintendo";
    // SDL names pad buttons by place: "a" is the bottom one, "b" the right one.
    if (button == "pad:a") return ps ? "\u2715" : nin ? "B" : "A";
    if (button == "pad:b") return ps ? "\u25cb" : nin ? "A" : "B";
    if (button == "pad:x") return ps ? "\u25a1" : nin ? "Y" : "X";
    if (button == "pad:y") return ps ? "\u25b3" : nin ? "X" : "Y";
    if (button == "pad:start") return ps ? "Options" : nin ? "+" : "Menu";
    if (button == "pad:back") return ps ? "Share" : nin ? "-" : "View";
    return button;
}

void UI_Controls::SetMessage(const std::string& text) {
    if (message) message->SetText(text);
}

void UI_Controls::ShowBindings() {
    const PlayerSettings& s = PlayerSettings::Current();
    // Without a "Box" child this stays null and LabelUnder then skips each row.
    engine::SceneObject* box = Owner()->GetTransform()->Find("Box") ? Owner()->GetTransform()->Find("Box")->Owner() : nullptr;
    // Remembered so that Update can tell when the glyphs on screen belong to another kind of pad.
    shownPadKind_ = engine::Input::PadKind();
    for (const char* a : kActions) {
        const auto& keys = s.KeysOf(a);
        std::string text;
        // Several keys are joined with a slash: "Up" and "W" read "↑ / W".
        for (size_t i = 0; i < keys.size(); ++i) text += (i ? " / " : "") + KeyGlyph(keys[i]);
        // Compares contents, since awaiting_ is a std::string. Only the drawn text changes; the
        // settings still hold the old keys, so a redraw after a cancel brings them back.
        if (a == awaiting_) text = "\u2026";
        if (engine::Label* l = LabelUnder(box, std::string("Key-") + a + "/Label")) l->SetText(text);
        if (engine::Label* l = LabelUnder(box, std::string("Pad-") + a)) l->SetText(PadGlyph(PadControlOf(a), shownPadKind_));
    }
    if (engine::Label* l = LabelUnder(box, "Key-back")) l->SetText(KeyGlyph("Escape"));
    if (engine::Label* l = LabelUnder(box, "Pad-back")) l->SetText(PadGlyph("pad:b", shownPadKind_));
    if (walkModeValue)
        walkModeValue->SetText(UI_Localization::GetLocalText(s.toggleWalk ? "#WalkToggle" : "#WalkHold") + " \u203a");
    // Turns the stored dead zone back into a slider position: 0.30 gives (0.30 - 0.05) / 0.50 =
    // 0.5.
    if (deadZone) deadZone->Set((s.deadZone - kDeadZoneMin) / (kDeadZoneMax - kDeadZoneMin), false);
}

void UI_Controls::OnShow() {
    UIBase::OnShow();
    // Has to come before ShowBindings, which would draw an ellipsis in the row of an action still
    // awaited.
    awaiting_.clear();
    SetMessage("");
    ShowBindings();
}

void UI_Controls::OnHide() {
    // Closing the screen in the middle of a wait would otherwise leave widget input off for
    // whatever is shown next.
    StopWaiting();
    UIBase::OnHide();
}

void UI_Controls::StopWaiting() {
    // With no wait under way nothing happens, so a plain hide does not switch on input that other
    // code has switched off.
    if (awaiting_.empty()) return;
    awaiting_.clear();
    engine::WidgetSystem::SetInputEnabled(true);
}

void UI_Controls::OnClickEventEntry(engine::SceneObject* clickedObj) {
    // Clicks are dropped during a wait, so the awaited action cannot be swapped for another
    // halfway.
    if (!clickedObj || !awaiting_.empty()) return;
    const std::string& name = clickedObj->Name();
    if (name == "BackBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Controls", true);
        });
    } else if (name == "ResetBtn") {
        // The callback holds a Ref and tests it, so the reset is skipped if the screen is gone
        // when it runs.
        ClickLine(clickedObj, [self = engine::Ref<UI_Controls>(this)] {
            if (!self) return;
            PlayerOptions::ResetControls();
            self->SetMessage(UI_Localization::GetLocalText("#ControlsReset"));
            self->ShowBindings();
        });
    } else if (name == "WalkModeBtn") {
        PlayerOptions::SetToggleWalk(!PlayerSettings::Current().toggleWalk);
        ShowBindings();
    } else if (name.starts_with("Key-")) {
        // Drops the four characters of "Key-", so "Key-up" awaits "up".
        awaiting_ = name.substr(4);
        // Update skips this frame, so the input that made the click is not taken as the new key or
        // as a cancel.
        waitFrame_ = static_cast<long long>(engine::Time::FrameCount());
        SetMessage(Replace(UI_Localization::GetLocalText("#PressKey"), "{0}", UI_Localization::GetLocalText(ActionKey(awaiting_))));
        ShowBindings();
        // The next key is this screen's alone: no shortcut, focus or tap.
        engine::WidgetSystem::SetInputEnabled(false);
    }
}

void UI_Controls::Update() {
    if (awaiting_.empty()) {
        if (engine::Input::PadKind() != shownPadKind_) ShowBindings();
        return;
    }
    if (static_cast<long long>(engine::Time::FrameCount()) == waitFrame_) return;
    for (const engine::InputEvent& e : engine::Input::FrameEvents()) {
        using K = engine::InputEvent::Kind;
        // Cancelling is tested before binding, so neither Escape nor a pad button can become an
        // action's key here.
        if (e.kind == K::TouchDown || (e.kind == K::KeyDown && (e.name == "Escape" || e.name.starts_with("pad:")))) {
            StopWaiting();
            SetMessage("");
            ShowBindings();
            return;
        }
        // Other events, such as key releases, are passed over and the wait goes on.
        if (e.kind != K::KeyDown || e.name.empty()) continue;
        // A copy is needed because StopWaiting clears awaiting_ while the messages below still use
        // the name.
        const std::string action = awaiting_;
        // An empty result means the key was taken over; otherwise it names the action that already
        // has the key, and the binding stays as it was.
        const std::string other = PlayerOptions::Rebind(action, e.name);
        StopWaiting();
        if (other.empty()) {
            SetMessage("");
        } else {
            engine::Log::Info("Controls: " + e.name + " is already " + other + "'s key; " + action + " keeps its own");
            std::string text = Replace(UI_Localization::GetLocalText("#KeyInUse"), "{0}", KeyGlyph(e.name));
            SetMessage(Replace(text, "{1}", UI_Localization::GetLocalText(ActionKey(other))));
        }
        ShowBindings();
        // The first deciding event ends the wait, so a second key pressed in the same frame is not
        // bound.
        return;
    }
}

}  // namespace orvane::indiegame
