#pragma once
// UI_Controls: the current bindings, opened from the options. Each row
// shows an action, its keys and its pad button with the glyphs of the pad
// in use (lettered A B for Xbox-style and generic pads, B A for Nintendo
// pads, the symbols of PlayStation pads; engine::Input::PadKind).
//   "Key-ACTION" (up, down, left, right, walk, act, pause)
//        waits for the next key and makes it the action's key; a key that
//        another action has is refused with a message naming it; Escape,
//        a click or a pad button cancels the wait
//   "WalkModeBtn"  hold-to-walk or toggle-to-walk
//   "DeadZone" (slider)  the pad stick's dead zone, 0.05 to 0.55
//   "ResetBtn" (line)    the default keys
//   "BackBtn" (line)     closes and unloads the screen
// While a key is awaited the widget layer's input is off, so the key
// reaches only this screen. Changes apply and are saved at once
// (PlayerOptions).
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"

#include <string>

namespace orvane::indiegame {

class UI_Controls : public UIBase {
public:
    engine::Ref<engine::Label> walkModeValue;
    engine::Ref<engine::Slider> deadZone;
    engine::Ref<engine::Label> message;

    static constexpr float kDeadZoneMin = 0.05f, kDeadZoneMax = 0.55f;

    UI_Controls();
    void OnShow() override;
    void OnHide() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;
    void Update() override;

    // What a key looks like on screen ("Space", "↑", "Shift").
    static std::string KeyGlyph(const std::string& key);
    // The glyph of a pad button ("pad:a", "pad:b", "pad:start") or of the
    // stick ("stick:up", ...) for a pad kind.
    static std::string PadGlyph(const std::string& button, const std::string& padKind);
    // The pad control of an action ("pad:a", "stick:up", ...).
    static std::string PadControlOf(const std::string& action);

    const std::string& Awaiting() const { return awaiting_; }

private:
    void ShowBindings();
    void SetMessage(const std::string& text);
    void StopWaiting();
    std::string awaiting_;  // the action whose key is awaited
    long long waitFrame_ = -1;
    std::string shownPadKind_;
};

}  // namespace orvane::indiegame
