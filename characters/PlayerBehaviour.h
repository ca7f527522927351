#pragma once
// PlayerBehaviour: the girl steered by the player. It turns the in-game
// screen's joystick and action button into switches of her state machine
// (states in PlayerStates.h) and into three callbacks that item controllers
// subscribe to while she stands in their range.
//
// Creation (Awake), in this order: the unit's creation (machine with the
// states 0..4, AnimStats); PathControl; SwicthTo(Prepare); the shown screen
// UI_Main and curMoveParam; the five widget reports; centerHeight and
// radius from the object's CharacterController. The game adds this
// component last, after AnimationController, PawnSimple,
// ScenceInteractReceiver and PathFinding.
//
// Reports (UI_Main re-sends its widgets' reports; they can also be called
// directly):
//   OnJoystickMove(axis)  enableControl: joystickDir = axis, SwicthTo(Move,
//                         curMoveParam) (every report re-enters Move)
//   OnJoystickMoveEnd()   SwicthTo(Stand), whatever enableControl; never out of Dead
//   OnButtonPressed()     enableControl: OnABtnPressed subscribers
//   OnButtonDown()        OnABtnDown subscribers, whatever enableControl
//   OnButtonUp()          OnABtnUp subscribers, whatever enableControl
// Without a shown UI_Main (logged) she cannot be steered.
//
// Destroying her destroys the follow camera's object. Each change of the
// current state id is traced as ("player", state name); re-entries are not.
#include "characters/ActionList.h"
#include "characters/MoveParam.h"
#include "characters/PathFinding.h"
#include "characters/PlayerState.h"
#include "characters/UnitBehaviour.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>

namespace orvane::indiegame {

class UI_Main;

class PlayerBehaviour : public BaseBehaviour {
public:
    engine::Ref<PathFinding> PathControl;
    // While false, joystick moves and pressed reports are ignored.
    bool enableControl = true;
    // Half the capsule controller's height, and its radius.
    float centerHeight = 0;
    float radius = 0;
    ActionList OnABtnPressed;
    ActionList OnABtnDown;
    ActionList OnABtnUp;
    // The one move parameter, reused for every joystick report.
    std::shared_ptr<MoveParam> curMoveParam;

    void Awake() override;
    void OnDestroy() override;
    void SetUpFSM() override;
    BaseBehaviour* Clone(const std::string& childType) override { return BaseBehaviour::Clone(childType); }

    void OnJoystickMove(engine::Vector2 axis);
    void OnJoystickMoveEnd();
    void OnButtonPressed();
    void OnButtonDown();
    void OnButtonUp();

private:
    void ConnectScreen(UI_Main* screen);
    void DisconnectScreen();

    engine::Ref<UI_Main> screen_;
    int moveToken_ = 0, moveEndToken_ = 0, pressedToken_ = 0, downToken_ = 0, upToken_ = 0;
};

}  // namespace orvane::indiegame
