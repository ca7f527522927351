/*
 * Implements what each player state does on entry and exit, and the flags that let her die only
 * once. Data comes in through SendParam before a state is entered: Move takes a direction and
 * speed, Dead a kind of death. Each Enter first calls the base, which traces the change, and then
 * drives the animation and the pawn. Move also listens for water while it is current, and Dead
 * shares its two flags with PA_AnyToDead, whose routines run around the switch.
 */
#include "characters/PlayerStates.h"

#include "characters/camera/FollowCameraBase.h"

#include "game/LevelName.h"
#include "game/GameSetting.h"
#include "game/LayerDefine.h"
#include "game/RuntimeGlobalValue.h"
#include "ui/UIManager.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace orvane::indiegame {

namespace {

bool InHurtLevel() { return LevelName::Current().IsFinalChapter(); }

// Does nothing when she has no AnimationController, so a state can be entered without one.
void Cross(UnitBehaviour* owner, const std::string& clip, engine::WrapMode mode, float fade, float speed) {
    if (AnimationController* a = owner->AnimStats.Get()) a->CrossAnimation(clip, mode, 0, fade, speed);
}

void StopPawn(UnitBehaviour* owner) {
    if (IPawn* pawn = owner->PawnContorl()) pawn->Stop();
}

// The payload is stored as UnitBehaviour*, and std::any matches types exactly, so a receiver must
// cast to that pointer type and not to a derived one. One message goes out for each collider
// found.
void HearingBroadcast(UnitBehaviour* owner, float range) {
    const engine::Vector3 centre = owner->GetTransform()->Position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, range, engine::LayerMask::Of(LayerDefine::ScenceInteract)))
        c->Owner()->SendMessageUpwards("OnHearedPlayer", std::any(owner),
                                       engine::SendOptions::DontRequireReceiver);
}

}  // namespace

const char* PlayerState::Name(int id) {
    switch (id) {
        case Prepare: return "Prepare";
        case Stand: return "Stand";
        case Move: return "Move";
        case Clear: return "Clear";
        case Dead: return "Dead";
        case Attack: return "Attack";
        default: return "";
    }
}

P_BaseState::P_BaseState(bool withDeadAction) {
    // Dead passes false here, so it carries no action that leads back into itself.
    if (withDeadAction) AddAction(PlayerState::Dead, std::make_shared<PA_AnyToDead>());
}

void P_BaseState::Enter(UnitBehaviour* owner) {
    // Re-entering the same state, such as Move with a new direction, writes no trace.
    if (Machine && Machine->LastStateId() != ID) engine::EventTrace::Emit("player", PlayerState::Name(ID));
}

void P_StandState::Enter(UnitBehaviour* owner) {
    P_BaseState::Enter(owner);
    Cross(owner, InHurtLevel() ? "GirlPlot_ShouShangIdle" : "Idel", engine::WrapMode::Loop, 0.5f, 1.f);
    StopPawn(owner);
}

P_MoveState::P_MoveState() {
    // Read once at construction: a later change to these settings does not reach the running and
    // walking speeds. The hurt speed, by contrast, is read on each entry.
    const GameSetting& s = GameSetting::Instance();
    runSpeed = s.playerRunSpeed;
    walkSpeed = s.playerWalkSpeed;
    earRange = s.enemyEarRange;
}

void P_MoveState::SendParam(const std::any& param) {
    if (!param.has_value()) return;
    // The pointer form of any_cast gives nullptr on a wrong type instead of throwing, so a bad
    // parameter is logged and the previous moveParam stays.
    if (const auto* p = std::any_cast<std::shared_ptr<MoveParam>>(&param)) {
        moveParam = *p;
        return;
    }
    engine::Log::Error("P_MoveState.SendParam: the parameter must be a MoveParam");
}

void P_MoveState::Enter(UnitBehaviour* owner) {
    P_BaseState::Enter(owner);
    _ub = owner;
    // Covers an entry with no parameter so far as well as a null pointer that was sent; the calls
    // below need an object.
    if (!moveParam) moveParam = std::make_shared<MoveParam>();
    IPawn* pawn = owner->PawnContorl();
    if (pawn) pawn->SetRotation(moveParam->Pitch());

    float speed = 0;
    if (InHurtLevel()) {
        Cross(owner, "GirlPlot_ShouShangZou", engine::WrapMode::Loop, 0.5f, 1.f);
        speed = GameSetting::Instance().playerHurtMoveSpeed;
    } else if (moveParam->SpeedFactor() >= MoveParam::MoveToRunThreshold) {
        Cross(owner, "Run", engine::WrapMode::Loop, 0.f, 1.f);
        HearingBroadcast(owner, earRange);
        speed = runSpeed;
    } else {
        Cross(owner, "Go", engine::WrapMode::Loop, 0.f, 0.75f);
        speed = walkSpeed;
    }
    if (pawn) pawn->Move(speed);
    owner->Event.Subscribe(pellum::common::PlayerEventType::EnterWater, {this, &P_MoveState::OnEnterWater});
}

void P_MoveState::Exit(UnitBehaviour* owner) {
    // Must name the same event and handler as the Subscribe in Enter, or the handler would stay
    // subscribed after she leaves Move. inWater and earRange keep their values for the next entry.
    owner->Event.Unsubscribe(pellum::common::PlayerEventType::EnterWater, {this, &P_MoveState::OnEnterWater});
}

void P_MoveState::OnEnterWater(const std::string& eventId, const std::any& para) {
    const bool* b = std::any_cast<bool>(&para);
    if (!b) {
        engine::Log::Error("P_MoveState: \"EnterWater\" needs a bool payload");
        return;
    }
    inWater = *b;
    const GameSetting& s = GameSetting::Instance();
    earRange = inWater ? s.waterSoundRange : s.enemyEarRange;
}

void P_ClearState::Enter(UnitBehaviour* owner) { P_BaseState::Enter(owner); }

void P_DeadState::SendParam(const std::any& param) {
    // The dying_ test comes before the type check, so a late request is dropped without an error
    // even when its type is wrong. The kind of death must therefore arrive before the switch
    // begins.
    if (!param.has_value() || dying_) return;
    if (const auto* t = std::any_cast<DeadType>(&param)) {
        deadType = *t;
        return;
    }
    engine::Log::Error("P_DeadState.SendParam: the parameter must be a P_DeadState::DeadType");
}

bool P_DeadState::Check(UnitBehaviour* owner) {
    return P_BaseState::Check(owner) && !(Machine && Machine->CurrentState() == this);
}

// Reads and clears the flag in one call: of two routines that ask after one entry, the first gets
// true and the second false.
bool P_DeadState::ClaimDeath() {
    const bool unclaimed = deathUnclaimed_;
    deathUnclaimed_ = false;
    return unclaimed;
}

// Clearing both flags makes a later death possible, and a death routine that asks only after she
// has left Dead gets false.
void P_DeadState::Exit(UnitBehaviour* owner) {
    dying_ = false;
    deathUnclaimed_ = false;
    P_BaseState::Exit(owner);
}

void P_DeadState::Enter(UnitBehaviour* owner) {
    P_BaseState::Enter(owner);
    // Set here too, so an entry that did not go through BeginDying is also protected.
    // deathUnclaimed_ is armed only here, which ties the claim to a real entry and not to a mere
    // request.
    dying_ = true;
    deathUnclaimed_ = true;
    if (auto* cam = dynamic_cast<FollowCameraBase*>(RuntimeGlobalValue::FollowCamera.Get())) cam->enableFollow(false);
    StopPawn(owner);
    AnimationController* anim = owner->AnimStats.Get();
    if (anim) {
        anim->canFreeze = false;
        // A frozen death keeps the pose she was in, so the "Dead" clip is not started.
        if (deadType == DeadType::Freeze) anim->PauseAll(true);
        else anim->CrossAnimation("Dead", engine::WrapMode::ClampForever, 0, 0.5f, 1.f);
    }
    if (UIManager* ui = UIManager::Existing()) ui->CloseUI("UI_Main", false);
}

}  // namespace orvane::indiegame
