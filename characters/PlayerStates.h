#pragma once
// The player's states (ids in PlayerState.h), owned by PlayerBehaviour.
//
//   Prepare  time scale 1; a routine places her on the level's first start
//            point at the end of the frame, makes the follow camera from
//            "Main3DCamera", sets the control mode from the start point's
//            simpleData, adds the footsteps to her model, then Stand.
//   Stand    idle clip ("GirlPlot_ShouShangIdle" in Level-6 levels, else
//            "Idel"), pawn stopped.
//   Move     faces moveParam's Pitch and moves forward: in Level-6 levels
//            the hurt walk at playerHurtMoveSpeed; else from SpeedFactor 0.4
//            up "Run" at playerRunSpeed with the hearing broadcast, below it
//            "Go" at playerWalkSpeed. Listens to "EnterWater" while current.
//   Clear    nothing (never entered by the game).
//   Dead     camera stops following, pawn stopped, no more Freeze, "Dead"
//            held on its last frame (or every clip paused for
//            DeadType::Freeze), UI_Main closed.
//
// Every state but Dead carries a PA_AnyToDead action for id 4: input goes
// off at once, one frame later the machine enters Dead, then the death
// routine runs on the player (see PA_AnyToDead). She dies once: a switch
// to Dead asked for while she is dying or dead (a second enemy's catch) is
// ignored, its parameter included, and runs no second death routine.
//
// Hearing broadcast: every collider on layer 8 overlapping a sphere of
// radius earRange around her gets "OnHearedPlayer" sent up its object and
// ancestors (SendMessageUpwards, no receiver required) with a std::any
// holding her as UnitBehaviour*.
#include "characters/MoveParam.h"
#include "characters/PlayerState.h"
#include "characters/UnitBehaviour.h"

#include "framework/FSMAction.h"
#include "framework/FSMState.h"
#include "framework/PlayerEventType.h"

#include "engine/core/Routine.h"

#include <any>
#include <memory>
#include <string>

namespace orvane::indiegame {

class P_BaseState : public pellum::common::FSMState<UnitBehaviour> {
public:
    // Attaches a PA_AnyToDead for Dead unless withDeadAction is false.
    explicit P_BaseState(bool withDeadAction = true);

    // Traces ("player", <state name>) when the current id changes; states
    // call it first in their Enter.
    void Enter(UnitBehaviour* owner) override;

    // The state of class T in the same machine, or nullptr.
    template <class T>
    T* GetStateInMachine() const {
        return Machine ? Machine->template GetState<T>() : nullptr;
    }
};

class P_PrepareState : public P_BaseState {
public:
    void Enter(UnitBehaviour* owner) override;
    static engine::Routine Prepare(UnitBehaviour* owner);
};

class P_StandState : public P_BaseState {
public:
    void Enter(UnitBehaviour* owner) override;
};

class P_MoveState : public P_BaseState {
public:
    // Speeds and hearing range from GameSetting.
    P_MoveState();
    // A std::shared_ptr<MoveParam> (or nothing).
    void SendParam(const std::any& param) override;
    void Enter(UnitBehaviour* owner) override;
    void Exit(UnitBehaviour* owner) override;
    // "EnterWater": inWater = payload; earRange = waterSoundRange in water,
    // enemyEarRange out of it, from the next entry on.
    void OnEnterWater(const std::string& eventId, const std::any& para);

    std::shared_ptr<MoveParam> moveParam;
    float runSpeed = 0;
    float walkSpeed = 0;
    float earRange = 0;
    UnitBehaviour* _ub = nullptr;
    bool inWater = false;
};

class P_ClearState : public P_BaseState {
public:
    void Enter(UnitBehaviour* owner) override;
};

class P_DeadState : public P_BaseState {
public:
    enum class DeadType : int { Normal = 0, Freeze = 1 };

    P_DeadState() : P_BaseState(false) {}
    // A DeadType; without a parameter the previous type stays. Ignored
    // while she is dying or dead (a second catch does not change her death).
    void SendParam(const std::any& param) override;
    // Refuses while she is already dead: a second catch (two enemies in one
    // frame) neither enters Dead again nor runs a second death routine.
    bool Check(UnitBehaviour* owner) override;
    void Enter(UnitBehaviour* owner) override;
    void Exit(UnitBehaviour* owner) override;

    // Called by PA_AnyToDead when a switch to Dead begins; from then until
    // Dead is left, later requests are second catches.
    void BeginDying() { dying_ = true; }
    // True once per entry into Dead: the death routine that claims it runs,
    // any other finds it taken and ends.
    bool ClaimDeath();

    DeadType deadType = DeadType::Normal;

private:
    bool dying_ = false;
    bool deathUnclaimed_ = false;
};

class PA_AnyToDead : public pellum::common::FSMAction<UnitBehaviour> {
public:
    // Input off at once, then one frame.
    engine::Routine OnSwithBefore() override;
    // The dead state this action leads to (nothing outside a player machine).
    P_DeadState* DeadState() const;
    // The death routine, once per death (see P_DeadState::ClaimDeath):
    // 1.5 x time scale seconds, input on again; in
    // "Level-5-6" 3 s more, UI_BlackScreen(false), blackScreenTime, then the
    // next level; elsewhere FailLevel, trace ("level.fail", level), UI_Lose.
    engine::Routine OnSwithAfter() override;
};

}  // namespace orvane::indiegame
