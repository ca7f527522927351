#pragma once
// UI_Option: the music and sound switches, opened from the pause menu in
// its place (the pause menu's object is hidden while the options show).
//   "MusicBtn" (plain)  flips "MusicOff"; the background music pauses or
//                       resumes at once
//   "SoundBtn" (plain)  flips "SoundOff"; applies to sounds played later
//   "BackBtn" (line)    closes and unloads the options
// musicToggle / soundToggle are the objects shown while the switch is on.
#include "ui/UIBase.h"

#include "engine/core/Object.h"

namespace orvane::indiegame {

class UI_Option : public UIBase {
public:
    engine::Ref<engine::SceneObject> musicToggle;
    engine::Ref<engine::SceneObject> soundToggle;

    void OnShow() override;
    void OnHide() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

private:
    static void SetPauseMenuActive(bool active);
};

}  // namespace orvane::indiegame
