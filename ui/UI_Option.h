#pragma once
// UI_Option: the options, opened from the pause menu in its place (the
// pause menu's object is hidden while the options show) or from the start
// menu.
//   "MusicBtn" (plain)  flips "MusicOff"; the background music pauses or
//                       resumes at once
//   "SoundBtn" (plain)  flips "SoundOff"; applies to sounds played later
//   "MusicVolume", "EffectsVolume" (sliders)  the volumes beside the
//                       switches (the switches still mute)
//   "LanguageBtn"       the next of the four languages, applied at once
//   "FullScreenBtn", "VsyncBtn"  switches; "FrameCapBtn" 30, 60, unlimited
//   "SubtitlesBtn"      normal or large story talk lines
//   "SightBtn"          enemies' sight drawn on the floor (from the next
//                       level start)
//   "GentleBtn"         an enemy's touch waits half a second while she
//                       flashes, so she can still step away
//   "MotionBtn"         reduced motion: no lens drops in the side view, no
//                       flicker of the line drawing
//   "ControlsBtn"       opens UI_Controls
//   "BackBtn" (line)    closes and unloads the options
// Everything but the two switches is the player's own (PlayerSettings):
// kept across a new game, applied at once through PlayerOptions.
// musicToggle / soundToggle (and the other ...Toggle objects) are shown
// while their switch is on.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"

namespace orvane::indiegame {

class UI_Option : public UIBase {
public:
    engine::Ref<engine::SceneObject> musicToggle;
    engine::Ref<engine::SceneObject> soundToggle;
    engine::Ref<engine::Slider> musicVolume;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Label> languageValue;
    engine::Ref<engine::SceneObject> fullScreenToggle;
    engine::Ref<engine::SceneObject> vsyncToggle;
    engine::Ref<engine::Label> frameCapValue;
    engine::Ref<engine::SceneObject> subtitlesToggle;
    engine::Ref<engine::SceneObject> sightToggle;
    engine::Ref<engine::SceneObject> gentleToggle;
    engine::Ref<engine::SceneObject> motionToggle;
    engine::Ref<engine::SceneObject> colourToggle;

    UI_Option();
    void OnShow() override;
    void OnHide() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

    // The language that follows `code` in the options' order (Chs, Cht,
    // En, Jp, then Chs again).
    static std::string NextLanguage(const std::string& code);
    // The frame cap that follows `cap` (30, 60, 0 = unlimited, then 30).
    static int NextFrameCap(int cap);

private:
    static void SetPauseMenuActive(bool active);
    void ShowValues();
    void OnSliderChange(engine::Slider* slider);
};

}  // namespace orvane::indiegame
