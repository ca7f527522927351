/*
 * Runs the shared behaviour of two enemy kinds as routines, one per state, picked by name.
 * BeginChaser records the home pose and prepares the agent, and ChangeState then drives
 * everything: it stops the running routines and starts the one named like the new state.
 * Searching, FollowTarget and FindTarget poll GetEyeTarget and hand over to each other through
 * ChangeState, so a routine must return right after calling it. The agent, curTween and the motion
 * component can each move the enemy, so a state clears away the movers of the previous one before
 * using its own.
 */
#include "controls/enemies/EnemyChaser.h"

#include "controls/enemies/EnemySightFan.h"

#include "controls/enemies/EnemyLog.h"
#include "controls/enemies/EnemyStates.h"

#include "game/IIParam_Move.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "controls/points/EndPoint_Control.h"

#include "characters/PathMoveControl.h"
#include "characters/PlayerState.h"
#include "characters/StandRotateControl.h"
#include "characters/UnitBehaviour.h"
#include "game/LayerDefine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <sstream>

namespace pellum::levelmaker {

using orvane::indiegame::AnimationController;
using orvane::indiegame::LayerDefine;
using orvane::indiegame::PathMoveControl;
using orvane::indiegame::PlayerState;
using orvane::indiegame::StandRotateControl;
using orvane::indiegame::UnitBehaviour;

namespace {

constexpr float kHomeDistance = 0.1f;
constexpr float kFade = 0.5f;

// Height is dropped so that a slope or a pivot offset doesn't count: (0, 5, 0) and (3, 0, 4) are 5
// apart.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = 0;
    b.y = 0;
    return engine::Vector3::Distance(a, b);
}

// Speed-based turns the tween's time argument into a rate, which is why callers pass TurnSpeed()
// or RunSpeed() there: 90 degrees at a rate of 180 takes half a second.
engine::Tween Linear(engine::Tween t) { return t.SetSpeedBased().SetEase(engine::Ease::Linear); }

// The look-around turns: numbers separated by commas; false on any other text.
bool ParseTurns(const std::string& text, std::string& bad) {
    // Only a check: the parsed values are dropped and StandRotateControl gets the text itself.
    // "45,x,90" fails with bad = "x"; an empty text has no parts and passes.
    std::stringstream ss(text);
    std::string part;
    float value = 0;
    while (std::getline(ss, part, ',')) {
        if (!orvane::indiegame::ParseFloat(part, value)) {
            bad = part;
            return false;
        }
    }
    return true;
}

}  // namespace

// These names are also routine keys: ChangeState and OnEnable pass them to StartRoutine, so each
// must match the string used in RegisterRoutine.
const char* StateName(ChaseEnemyState s) {
    switch (s) {
        case ChaseEnemyState::None: return "None";
        case ChaseEnemyState::Searching: return "Searching";
        case ChaseEnemyState::FollowTarget: return "FollowTarget";
        case ChaseEnemyState::FindTarget: return "FindTarget";
        case ChaseEnemyState::EatTarget: return "EatTarget";
        case ChaseEnemyState::Die: return "Die";
    }
    return "";
}

const char* StateName(AoeEnemyState s) {
    switch (s) {
        case AoeEnemyState::None: return "None";
        case AoeEnemyState::Searching: return "Searching";
        case AoeEnemyState::FollowTarget: return "FollowTarget";
        case AoeEnemyState::FindTarget: return "FindTarget";
        case AoeEnemyState::AttackTarget: return "AttackTarget";
    }
    return "";
}

// A missing unit or state machine counts as alive. Besides the current state, the action leading
// from it to Dead is examined, because during that switch CurrentStateId() does not report Dead
// yet.
bool IsDeadOrDying(UnitBehaviour* ub) {
    if (!ub || !ub->FSM) return false;
    if (ub->FSM->CurrentStateId() == PlayerState::Dead) return true;
    auto* current = ub->FSM->CurrentState();
    if (!current) return false;
    auto action = current->GetAction(PlayerState::Dead);
    return action && (action->isRunning_Before || action->isRunning_After);
}

template <class State>
engine::Transform* EnemyChaser<State>::TargetOf(const std::any& arg) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact, so whoever starts a routine with a target must store a plain engine::Transform*, not
    // a Ref.
    if (const auto* t = std::any_cast<engine::Transform*>(&arg)) return *t;
    return nullptr;
}

// Routines are registered under their state names here, before anything can start them by name. A
// notice whose argument is not a UnitBehaviour* is ignored.
template <class State>
void EnemyChaser<State>::Awake() {
    EnemyBase_Control::Awake();
    RegisterRoutine("Searching", [this](const std::any&) { return Searching(); });
    RegisterRoutine("FollowTarget", [this](const std::any& a) { return FollowTarget(TargetOf(a)); });
    RegisterRoutine("FindTarget", [this](const std::any&) { return FindTarget(); });
    RegisterRoutine("StandSearching", [this](const std::any&) { return StandSearching(); });
    RegisterOwnRoutines();
    OnNotice("OnHearedPlayer", [this](const std::any& a) {
        if (const auto* ub = std::any_cast<UnitBehaviour*>(&a)) OnHearedPlayer(*ub);
    });
}

template <class State>
void EnemyChaser<State>::OnDisable() {
    EnemyBase_Control::OnDisable();
    // The state itself is kept while hidden; this flag only tells OnEnable that a routine was cut
    // off. An enemy still in None has nothing to resume.
    hiddenInState_ = state != State::None;
}

// Restarts the routine directly, because ChangeState would return at once for the state the enemy
// is already in.
template <class State>
void EnemyChaser<State>::OnEnable() {
    EnemyBase_Control::OnEnable();
    if (!hiddenInState_) return;
    hiddenInState_ = false;
    switch (state) {
        case State::Searching:
        case State::FindTarget:
            DestroyMotion();  // the patrol starts over once it is home
            StartRoutine(StateName(state), std::any(static_cast<engine::Transform*>(nullptr)));
            break;
        case State::FollowTarget:
            // If the remembered target is gone by now, this passes null, and FollowTarget moves on
            // to FindTarget at its first step unless the level is clear.
            StartRoutine(StateName(state), std::any(lastTarget.Get()));
            break;
        default:
            ResumeOther();
    }
}

// Prepares the enemy but starts no state; its routines run only once ChangeState is called.
// Components already on the object are reused.
template <class State>
void EnemyChaser<State>::BeginChaser(ScenceInteractItem* item) {
    EnemyBase_Control::Begin(item);
    // Enemies begin while a level is being built, before she can reach its
    // end: a set flag is left over from the last level cleared, and in a
    // level without an end point (whose Begin would reset it) it would keep
    // every enemy from chasing.
    if (EndPoint_Control::IsClear()) EndPoint_Control::SetIsClear(false);
    // This pose is what Searching returns to, so it has to be read while the enemy still stands at
    // its starting place.
    bornPos = GetTransform()->Position();
    bornEuler = GetTransform()->EulerAngles();
    auto* agent = Owner()->GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = Owner()->AddComponent<engine::NavMeshAgent>();
    navAgent = agent;
    auto* anim = Owner()->GetComponent<AnimationController>();
    if (!anim) anim = Owner()->AddComponent<AnimationController>();
    animController = anim;
    agent->speed = RunSpeed();
    agent->acceleration = 999999.f;
    agent->angularSpeed = 180.f;
    agent->height = 0.8f;
    agent->radius = 0.2f;
    HoldAgent();
    EnemySightFan::Attach(Owner(), lookAngle, static_cast<int>(SearchDensity), eyeHeight, EyeRange());
}

// Routines stop first, so none can set a new destination or tween after the cleanup. The state is
// written directly because ChangeState refuses to leave a final state and would look for a routine
// named "None".
template <class State>
void EnemyChaser<State>::EndChaser() {
    EnemySightFan::RemoveFrom(Owner());
    StopAllRoutines();
    HoldAgent();
    DestroyMotion();
    curTween.Kill();
    state = State::None;
}

template <class State>
void EnemyChaser<State>::ChangeState(State r, engine::Transform* target) {
    // The final-state test uses the state being left, so a late sighting or noise can't pull an
    // enemy out of it.
    if (r == state || IsFinal(state)) return;
    lastState = state;
    // A null target keeps the old one, so lastTarget survives the change to FindTarget or
    // Searching.
    if (target) lastTarget = target;
    state = r;
    // Logged before the new routine starts: its first step may change the
    // state again, and the lines must come in the order of the changes.
    engine::Log::Info(std::string("Enemy ChangeState From:") + StateName(lastState) + ", To:" + StateName(r));
    if (ScenceInteractItem* item = ownerSII.Get()) TraceEnemy(*item, StateName(r));
    // This ends routines but not curTween or the agent's path; the new state's routine has to deal
    // with those.
    StopAllRoutines();
    StartRoutine(StateName(r), std::any(target));
}

template <class State>
engine::Transform* EnemyChaser<State>::GetEyeTarget() {
    engine::Transform* t = GetTransform();
    const engine::Vector3 eye = t->Position() + engine::Vector3(0, eyeHeight, 0);
    // Built from the current forward direction, so the sector turns with the enemy, also in the
    // middle of a tween.
    const engine::Vector3 first = engine::Quaternion::AngleAxis(-lookAngle / 2, engine::Vector3::Up()) * t->Forward();
    // Guards the division below.
    if (SearchDensity <= 0) return nullptr;
    const engine::LayerMask mask{(1u << LayerDefine::Default) | (1u << LayerDefine::LocalPlayer) |
                                 (1u << LayerDefine::Wall)};
    // With 90 degrees and 30 rays the step is 3, so ray i points at -45 + 3i and ray 15 looks
    // straight ahead.
    const float step = lookAngle / SearchDensity;
    for (int i = 0; i < SearchDensity; ++i) {
        const engine::Vector3 dir = engine::Quaternion::AngleAxis(step * i, engine::Vector3::Up()) * first;
        // A ray ends at its first hit. One that meets a wall only rules out its own direction, and
        // the loop goes on with the next.
        auto hit = engine::Physics::Raycast(eye, dir, EyeRange(), mask, engine::QueryTriggerInteraction::Collide);
        if (hit && hit->collider && hit->collider->Owner()->Layer() == LayerDefine::LocalPlayer)
            return hit->collider->Owner()->GetTransform();
    }
    return nullptr;
}

template <class State>
void EnemyChaser<State>::Cross(const std::string& clip, bool loop) {
    if (AnimationController* a = animController.Get())
        a->CrossAnimation(clip, loop ? engine::WrapMode::Loop : engine::WrapMode::Once, 0, kFade, 1.f);
}

template <class State>
void EnemyChaser<State>::DestroyMotion() {
    // At once: a get-or-add later in the same frame must not find the dying one.
    if (orvane::indiegame::MotionBase* m = motion.Get()) engine::SceneObject::DestroyImmediate(m);
    motion.Reset();
}

// Stopping alone would leave the old path in place, so it is cleared too.
template <class State>
void EnemyChaser<State>::HoldAgent() {
    if (engine::NavMeshAgent* a = navAgent.Get()) {
        a->SetStopped(true);
        a->ResetPath();
    }
}

// Returns at once while the turn runs on. The angle is added to the current yaw, so the result
// depends on where an earlier turn has got to.
template <class State>
void EnemyChaser<State>::RotateSelf(float angle) {
    Cross("Go");
    engine::Vector3 e = GetTransform()->EulerAngles();
    e.y += angle;
    // The tween can outlive the enemy; the Ref lets the callback notice that instead of using a
    // dead pointer.
    engine::Ref<EnemyChaser> self = this;
    curTween = Linear(engine::Tweens::Rotate(GetTransform(), e, TurnSpeed())).OnComplete([self] {
        if (self) self->Cross("Standby");
    });
}

template <class State>
engine::Routine EnemyChaser<State>::RotateTo(engine::Vector3 euler) {
    Cross("Go");
    engine::Ref<EnemyChaser> self = this;
    curTween = Linear(engine::Tweens::Rotate(GetTransform(), euler, TurnSpeed())).OnComplete([self] {
        if (self) self->Cross("Standby");
    });
    // A copy of the handle, since curTween may be given another tween meanwhile. The wait also
    // ends when this turn is killed, so returning doesn't prove that the angle was reached.
    const engine::Tween turn = curTween;
    while (turn.IsActive()) co_await engine::NextFrame();
    co_await engine::NextFrame();
}

// Works like RotateTo but for position. The tween goes straight to pos and does not plan a path on
// the navigation mesh.
template <class State>
engine::Routine EnemyChaser<State>::RunTo(engine::Vector3 pos) {
    Cross("Run");
    engine::Ref<EnemyChaser> self = this;
    curTween = Linear(engine::Tweens::Move(GetTransform(), pos, RunSpeed())).OnComplete([self] {
        if (self) self->Cross("Standby");
    });
    const engine::Tween run = curTween;
    while (run.IsActive()) co_await engine::NextFrame();
    co_await engine::NextFrame();
}

// Move data takes precedence over the look-around, and bad move data does not fall back to it. All
// texts are checked before a component is added, so after an error motion stays as it was.
template <class State>
void EnemyChaser<State>::StartIdleMotion() {
    ScenceInteractItem* item = ownerSII.Get();
    if (!item) return;
    const InteractItem& data = *item->InnerData();
    if (auto move = data.GetParam<IIParam_Move>()) {
        if (move->points.size() < 2) {
            enemies::LogBadField(this, "IIParam_Move.points",
                                 "a patrol needs two way points, it has " + std::to_string(move->points.size()));
            return;
        }
        float wait = 0;
        for (size_t i = 0; i < move->pointParams.size(); ++i)
            if (!orvane::indiegame::ParseFloat(move->pointParams[i], wait)) {
                enemies::LogBadField(this, "IIParam_Move.pointParams[" + std::to_string(i) + "]",
                                     "\"" + move->pointParams[i] + "\" is not a wait in seconds");
                return;
            }
        auto* patrol = Owner()->GetComponent<PathMoveControl>();
        if (!patrol) patrol = Owner()->AddComponent<PathMoveControl>();
        patrol->animController = animController.Get();
        patrol->Move(*move);
        // Kept so that DestroyMotion can remove the patrol when a chase starts.
        motion = patrol;
        return;
    }
    float pause = 0;
    if (!orvane::indiegame::ParseFloat(data.simpleData, pause)) {
        enemies::LogBadField(this, "simpleData", "\"" + data.simpleData + "\" is not a look-around pause in seconds");
        return;
    }
    std::string bad;
    if (!ParseTurns(data.simpleData2, bad)) {
        enemies::LogBadField(this, "simpleData2", "\"" + bad + "\" is not a turn in degrees");
        return;
    }
    auto* look = Owner()->GetComponent<StandRotateControl>();
    if (!look) look = Owner()->AddComponent<StandRotateControl>();
    look->animController = animController.Get();
    look->Rotate(pause, data.simpleData2);
    motion = look;
}

// Sight is not polled on the way home or during the turn, only once the idle motion has been
// started; until then a noise can still start a chase.
template <class State>
engine::Routine EnemyChaser<State>::Searching() {
    Cross("Go");
    while (GroundDistance(GetTransform()->Position(), bornPos) > kHomeDistance) {
        engine::NavMeshAgent* agent = navAgent.Get();
        if (!agent) break;
        // Set on each pass because a chase leaves the agent at run speed.
        agent->speed = WalkSpeed();
        if (!agent->SetDestination(bornPos)) {
            engine::Log::Warning(enemies::EnemyName(this) + ": no way home on the navigation mesh; it stays where it is");
            break;
        }
        co_await engine::WaitForSeconds(searchInterval);
    }
    // Without a path the agent no longer steers, so the turn to bornEuler is left to the tween.
    if (engine::NavMeshAgent* agent = navAgent.Get()) agent->ResetPath();
    co_await RotateTo(bornEuler);
    StartIdleMotion();
    while (state == State::Searching) {
        // Once the level is clear a chase would end at its first step, so
        // none starts (the two states would flip every search step).
        if (engine::Transform* girl = EndPoint_Control::IsClear() ? nullptr : GetEyeTarget()) {
            ChangeState(State::FollowTarget, girl);
            co_return;
        }
        co_await engine::WaitForSeconds(searchInterval);
    }
}

template <class State>
engine::Routine EnemyChaser<State>::FollowTarget(engine::Ref<engine::Transform> target) {
    DestroyMotion();
    Cross("Run");
    while (state == State::FollowTarget) {
        if (EndPoint_Control::IsClear()) {
            ChangeState(State::Searching, nullptr);
            co_return;
        }
        engine::Transform* t = target.Get();
        if (t) {
            // The look point is raised or lowered to the enemy's own height so that it turns
            // without tilting. The distance test skips a target straight above or below, which
            // would give no direction to face.
            engine::Vector3 look = t->Position();
            look.y = GetTransform()->Position().y;
            if (GroundDistance(look, GetTransform()->Position()) > 1e-4f) GetTransform()->LookAt(look);
        }
        // Tested after the turn, so the sector is centred on the target and she is lost only when
        // blocked or out of range, not by stepping sideways.
        engine::Transform* seen = GetEyeTarget();
        if (!seen || !t) {
            ChangeState(State::FindTarget, nullptr);
            co_return;
        }
        // True means that ChangeState has already stopped this routine, so it must not touch the
        // agent or wait again.
        if (OnSeenWhileChasing(seen)) co_return;
        // A look-around turn begun in FindTarget can still be running here, and it would fight the
        // agent over the enemy's rotation.
        curTween.Kill();
        if (engine::NavMeshAgent* agent = navAgent.Get()) {
            agent->speed = RunSpeed();
            agent->SetDestination(t->Position());
        }
        co_await engine::WaitForSeconds(searchInterval);
    }
}

template <class State>
engine::Routine EnemyChaser<State>::FindTarget() {
    DestroyMotion();
    HoldAgent();
    Cross("Standby");
    // Runs beside the watch loop below. Whichever calls ChangeState first stops both, so a
    // sighting also cancels the timed return home.
    StartRoutine(StandSearching(), "StandSearching");
    while (state == State::FindTarget) {
        if (engine::Transform* girl = EndPoint_Control::IsClear() ? nullptr : GetEyeTarget()) {
            ChangeState(State::FollowTarget, girl);
            co_return;
        }
        co_await engine::WaitForSeconds(searchInterval);
    }
}

// With findInterval 2 the turns start at 2 s and 6 s and the search is given up at 10 s. From yaw
// 0, completed turns end at -91 and then 88, so both sides get looked at.
template <class State>
engine::Routine EnemyChaser<State>::StandSearching() {
    if (state != State::FindTarget) co_return;
    co_await engine::WaitForSeconds(findInterval);
    RotateSelf(-91);
    co_await engine::WaitForSeconds(findInterval * 2);
    RotateSelf(179);
    co_await engine::WaitForSeconds(findInterval * 2);
    ChangeState(State::Searching, nullptr);
}

// During a chase this changes nothing, not even lastTarget, because ChangeState returns early for
// the same state.
template <class State>
void EnemyChaser<State>::OnHearedPlayer(UnitBehaviour* ub) {
    if (!ub || HearingIgnored() || EndPoint_Control::IsClear()) return;
    ChangeState(State::FollowTarget, ub->GetTransform());
}

// The template bodies live in this source file, so only the state types listed here link. Another
// one needs its own line, a StateName overload and the enumerators None, Searching, FollowTarget
// and FindTarget.
template class EnemyChaser<ChaseEnemyState>;
template class EnemyChaser<AoeEnemyState>;

}  // namespace pellum::levelmaker
