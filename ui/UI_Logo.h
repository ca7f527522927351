#pragma once
// The start-up cards the boot state shows one after another, each waited
// for until it is no longer showing.
//   UI_Logo_Warning  a text card (logoLabel: a label)
//   UI_Logo          the studio card (logoLabel: a texture widget)
//     Both: alpha 0; at the end of the show frame a 1.5 s fade in with the
//     widget's alpha tweener; 3 s after it began the same fade in reverse;
//     1.5 s later the card closes and unloads itself (about 4.5 s on screen).
//   UI_Logo_Sornet   the platform's start-up video "/Startup.mp4" of the app
//     package, played by the video player on the screen's object; the
//     `foreground` cover goes away when the first picture plays; the card
//     closes and unloads itself 4 s after it was shown, ended or not.
// A click, tap, key (not F11, F12 or a modifier) or pad button in a frame
// after the one a card was shown in closes that card at once, so the next
// one follows; untouched, the timings above stand.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"

namespace orvane::indiegame {

// Whether this frame's input skips a start-up card shown in `shownFrame`.
bool StartupCardSkipped(uint64_t shownFrame);

// The steps the two fading cards share.
class UI_LogoCard : public UIBase {
public:
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kHoldSeconds = 3.f;  // from the start of the fade in to the fade out
    static constexpr float kTailSeconds = 1.5f;

    void OnShow() override;
    void Update() override;

protected:
    virtual engine::Widget* LogoWidget() const = 0;

private:
    engine::Routine CardRoutine();
    uint64_t shownFrame_ = 0;
};

class UI_Logo_Warning : public UI_LogoCard {
public:
    engine::Ref<engine::Label> logoLabel;

protected:
    engine::Widget* LogoWidget() const override { return logoLabel.Get(); }
};

class UI_Logo : public UI_LogoCard {
public:
    engine::Ref<engine::TextureWidget> logoLabel;

protected:
    engine::Widget* LogoWidget() const override { return logoLabel.Get(); }
};

class UI_Logo_Sornet : public UIBase {
public:
    static constexpr float kShowSeconds = 4.f;
    static inline const std::string kVideoFile = "/Startup.mp4";

    engine::Ref<engine::SceneObject> foreground;
    // The widget that shows the player's picture.
    engine::Ref<engine::TextureWidget> videoTexture;

    void OnShow() override;
    void OnHide() override;
    void Update() override;

private:
    engine::Routine CardRoutine();
    void Unsubscribe();
    uint64_t shownFrame_ = 0;
    int startedListener_ = 0;
};

}  // namespace orvane::indiegame
