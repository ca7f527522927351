#pragma once
// The credits.
//   UI_About      from the start menu: `content` rolls up from local y 0 to
//                 9600 at GameSetting::staffSpeed units per second; any
//                 click hides the screen and shows the menu girl again.
//   UI_About_End  at the end of the game: the panel fades in over 3 s, the
//                 roll starts 5 s later; once it has ended, the screen waits
//                 at least 6 s and then for the ending music to stop, fades
//                 out over 3 s and hides; hiding it boots the game again.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/widgets/Widget.h"

namespace orvane::indiegame {

class UI_About : public UIBase {
public:
    static constexpr float kRollEndY = 9600.f;

    engine::Ref<engine::Transform> content;

    void OnShow() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;
};

class UI_About_End : public UIBase {
public:
    static constexpr float kRollEndY = 9600.f;
    static constexpr float kFadeSeconds = 3.f;
    static constexpr float kRollDelaySeconds = 5.f;
    static constexpr float kMusicCheckDelaySeconds = 6.f;

    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Panel> panel;

    void OnShow() override;
    void OnHide() override;

private:
    engine::Routine MusicCheck();
};

}  // namespace orvane::indiegame
