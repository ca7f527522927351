#pragma once
// UI_Main: the touch controls during play — the joystick, the action
// button and the pause button ("MenuBtn" opens UI_PauseMenu).
//
// The player reads five reports, re-sent here from the widgets so the
// player needs only this screen (they arrive at frame begin, see
// engine/widgets/TouchControls.h):
//   onJoystickMove(axis)  every frame while the stick is off-centre
//   onJoystickMoveEnd()   the thumb was let go
//   onABtnPressed()       every frame while the action button is held
//   onABtnDown(), onABtnUp()
// Connect on creation and keep the token to Disconnect.
//
// Screen channel, while the screen exists (payload bool v):
//   1 HideTouchControls  touchControlRoot active = !v
//   2 Hide_A_Button      action button visible = !v
//   3 Show_A_Only        pause button and joystick active = !v
//   5 HideMainUI         touchControlRoot and pause button active = !v
// The action button starts hidden; items show it when the girl is near.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Signal.h"
#include "engine/widgets/TouchControls.h"

namespace orvane::indiegame {

class UI_Main : public UIBase {
public:
    engine::Ref<engine::ActionButton> aBtn;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::SceneObject> touchControlRoot;

    engine::Signal<engine::Vector2> onJoystickMove;
    engine::Signal<> onJoystickMoveEnd;
    engine::Signal<> onABtnPressed;
    engine::Signal<> onABtnDown;
    engine::Signal<> onABtnUp;

    void Init() override;
    void Dispose() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

    void OnEvent(int eventType, const std::any& parma);

private:
    void ConnectWidgets();
    void DisconnectWidgets();
    int moveToken_ = 0, moveEndToken_ = 0, pressedToken_ = 0, downToken_ = 0, upToken_ = 0;
    engine::Ref<engine::Joystick> connectedStick_;
    engine::Ref<engine::ActionButton> connectedButton_;
};

}  // namespace orvane::indiegame
