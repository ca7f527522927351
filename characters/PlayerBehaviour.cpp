/*
 * Routes screen input into the player's state machine and to the item callbacks. Awake builds the
 * machine, enters the first state and then subscribes to the screen; from there each joystick
 * report becomes a state switch, and button reports are passed on to the action lists. The
 * subscriptions capture this, so they are dropped when the player is destroyed or another screen
 * is connected.
 */
#include "characters/PlayerBehaviour.h"

#include "characters/PlayerStates.h"

#include "game/RuntimeGlobalValue_C.h"
#include "ui/UIManager.h"
#include "ui/UI_Main.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"

namespace orvane::indiegame {

void PlayerBehaviour::Awake() {
    UnitBehaviour::Awake();
    PathControl = GetComponent<PathFinding>();
    // Entered before the screen is connected, so no joystick report can switch states ahead of it.
    SwicthTo(PlayerState::Prepare);

    UIManager* ui = UIManager::Existing();
    UI_Main* screen = ui ? ui->GetUI<UI_Main>() : nullptr;
    // Created even when no screen is shown, because OnJoystickMove uses it without a check and can
    // be called directly.
    curMoveParam = std::make_shared<MoveParam>();
    if (screen) ConnectScreen(screen);
    else engine::Log::Warning("PlayerBehaviour: UI_Main is not shown; the player cannot be steered");

    if (engine::CharacterController* cc = GetComponent<engine::CharacterController>()) {
        centerHeight = cc->height * 0.5f;
        radius = cc->radius;
    }
}

void PlayerBehaviour::SetUpFSM() {
    // The base call comes first: FSM has to exist before states are added to it.
    UnitBehaviour::SetUpFSM();
    FSM->AddState(PlayerState::Prepare, std::make_shared<P_PrepareState>());
    FSM->AddState(PlayerState::Stand, std::make_shared<P_StandState>());
    FSM->AddState(PlayerState::Move, std::make_shared<P_MoveState>());
    FSM->AddState(PlayerState::Clear, std::make_shared<P_ClearState>());
    FSM->AddState(PlayerState::Dead, std::make_shared<P_DeadState>());
}

void PlayerBehaviour::OnDestroy() {
    UnitBehaviour::OnDestroy();
    DisconnectScreen();
    if (engine::SceneObject* cam = pellum::common::RuntimeGlobalValue_C::FollowCameraObj.Get())
        engine::SceneObject::Destroy(cam);
}

void PlayerBehaviour::ConnectScreen(UI_Main* screen) {
    // Dropping the former subscriptions first keeps one report from being handled twice after a
    // reconnect, and the tokens below can then be overwritten.
    DisconnectScreen();
    screen_ = screen;
    moveToken_ = screen->onJoystickMove.Connect([this](engine::Vector2 axis) { OnJoystickMove(axis); });
    moveEndToken_ = screen->onJoystickMoveEnd.Connect([this] { OnJoystickMoveEnd(); });
    pressedToken_ = screen->onABtnPressed.Connect([this] { OnButtonPressed(); });
    downToken_ = screen->onABtnDown.Connect([this] { OnButtonDown(); });
    upToken_ = screen->onABtnUp.Connect([this] { OnButtonUp(); });
}

void PlayerBehaviour::DisconnectScreen() {
    // If the screen was destroyed earlier there is nothing to disconnect from, and the old tokens
    // go unused.
    if (UI_Main* screen = screen_.Get()) {
        screen->onJoystickMove.Disconnect(moveToken_);
        screen->onJoystickMoveEnd.Disconnect(moveEndToken_);
        screen->onABtnPressed.Disconnect(pressedToken_);
        screen->onABtnDown.Disconnect(downToken_);
        screen->onABtnUp.Disconnect(upToken_);
    }
    screen_.Reset();
}

void PlayerBehaviour::OnJoystickMove(engine::Vector2 axis) {
    if (!enableControl) return;
    // The same object is changed in place and passed on, so whoever keeps the pointer sees later
    // axes as well.
    curMoveParam->joystickDir = axis;
    SwicthTo(PlayerState::Move, curMoveParam);
}

// Dead is final: closing the in-game screen on her death releases a held
// joystick, and that release must not stand her up again.
void PlayerBehaviour::OnJoystickMoveEnd() {
    if (FSM && FSM->CurrentStateId() == PlayerState::Dead) return;
    SwicthTo(PlayerState::Stand);
}

void PlayerBehaviour::OnButtonPressed() {
    if (enableControl && OnABtnPressed.HasSubscribers()) OnABtnPressed.Invoke();
}

void PlayerBehaviour::OnButtonDown() {
    if (OnABtnDown.HasSubscribers()) OnABtnDown.Invoke();
}

void PlayerBehaviour::OnButtonUp() {
    // Not tied to enableControl, so a release still reaches its subscribers when control was
    // switched off during the hold.
    if (OnABtnUp.HasSubscribers()) OnABtnUp.Invoke();
}

}  // namespace orvane::indiegame
