#pragma once
// The pause menu and the defeat screen. Both blur the view (the camera's
// blur from 0 to 0.5 over 1.5 s of real time) and hide the in-game
// controls while they show.
//   UI_PauseMenu  stops game time and silences every sound but the music;
//                 "ResumeBtn" closes and unloads it (restoring both;
//                 so does its destruction while it is covered by the
//                 options, as when the level is left from there),
//                 "RestartBtn" restarts the level, "OptionBtn" opens the
//                 options, "QuitBtn" goes back to the start menu.
//   UI_Lose       "RestartBtn" restarts the level, "QuitBtn" goes back to
//                 the start menu; game time runs on.
// All four buttons are line buttons.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"

#include <vector>

namespace orvane::indiegame {

class UI_PauseMenu : public UIBase {
public:
    static constexpr float kBlurSize = 0.5f;
    static constexpr float kBlurSeconds = 1.5f;

    std::vector<engine::Ref<engine::SceneObject>> btnList;
    engine::Ref<engine::Grid> grid;

    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

private:
    // Gives back what OnShow took (time, sound, the blur).
    void Restore();

    engine::Tween blurTween_;
    bool holding_ = false;  // time and sound are held by this menu
};

class UI_Lose : public UIBase {
public:
    engine::Ref<engine::Label> resultLabel;

    void OnShow() override;
    void OnHide() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

private:
    engine::Tween blurTween_;
};

}  // namespace orvane::indiegame
