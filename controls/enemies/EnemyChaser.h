#pragma once
// EnemyChaser<State>: what the chasing and the area-attack enemy share —
// the state machine of routines, the sight test, the turning and running
// primitives and the searching, chasing and look-around routines. The
// concrete controllers add their final states (eating, dying, attacking)
// and their tuning values.
//
// State machine. ChangeState(r, target):
//   1. nothing when r is the current state or the current state is final;
//   2. lastState = state, lastTarget = target (when given), state = r;
//   3. log "Enemy ChangeState From:<last>, To:<r>" and trace ("enemy", r)
//      for the item (before the new routine, whose first step may change
//      the state again);
//   4. every routine of the controller stops (also the one calling, which
//      must return without waiting again: see the routines below);
//   5. the routine named like r starts with target.
// Routines (searchInterval 0.3 s, findInterval 2 s, game time):
//   Searching     "Go"; walks home (agent at the walk speed, destination
//                 bornPos, every searchInterval) until within 0.1 of it
//                 (measured on the ground plane), clears the path, turns to
//                 bornEuler, starts the patrol (IIParam_Move) or the
//                 look-around (simpleData pause, simpleData2 turns), then
//                 watches every searchInterval: seen -> FollowTarget
//                 (not once the level is cleared).
//   FollowTarget  motion gone, "Run"; every searchInterval: level cleared
//                 -> Searching; faces the target; not seen -> FindTarget;
//                 else OnSeenWhileChasing, then runs (agent destination =
//                 the target's position at the run speed).
//   FindTarget    motion gone, agent held, "Standby", StandSearching beside
//                 it; watches every searchInterval: seen -> FollowTarget
//                 (not once the level is cleared).
//   StandSearching  2 s, turn -91 degrees, 4 s, turn 179 degrees, 4 s,
//                 -> Searching.
// Hearing ("OnHearedPlayer" with the girl's UnitBehaviour*) starts a
// chase unless HearingIgnored() or the level is cleared.
//
// Sight: SearchDensity rays from position + eyeHeight up, from -lookAngle/2
// (the enemy's left) in steps of lookAngle / SearchDensity (to +42 degrees
// with the defaults: the sector +42..+45 on the right is not covered),
// EyeRange() long, against layers Default (0), LocalPlayer (9) and Wall (11),
// triggers included; the first hit on layer 9 is the girl. Walls and level
// geometry block sight; items (layer 8) and a hidden girl (layer 10) do not
// stop or answer a ray.
//
// The navigation agent walks the enemy home and after the girl; it turns the
// enemy to face where it walks. While it is held or has no path, tweens move
// the enemy and the agent follows. Main thread only.
#include "controls/enemies/EnemyBase_Control.h"

#include "characters/AnimationController.h"
#include "characters/MotionBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <any>
#include <string>

namespace engine {
class NavMeshAgent;
class Transform;
}

namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

template <class State>
class EnemyChaser : public EnemyBase_Control {
public:
    using EnemyState = State;

    State state = State::None;
    engine::Ref<orvane::indiegame::AnimationController> animController;
    State lastState = State::None;
    engine::Ref<engine::Transform> lastTarget;
    float searchInterval = 0.3f;
    float findInterval = 2.f;
    float eyeHeight = 0.3f;
    float lookAngle = 90.f;
    float SearchDensity = 30.f;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Vector3 bornPos;
    engine::Vector3 bornEuler;
    engine::Ref<orvane::indiegame::MotionBase> motion;
    engine::Tween curTween;

    // Registers the state routines and the hearing notice.
    void Awake() override;
    // Hiding the enemy's object (a story hides the level's items) stops its
    // routines; showing it again restarts the routine of the state it was
    // in (Searching, FollowTarget with lastTarget, FindTarget), or ResumeOther.
    void OnEnable() override;
    void OnDisable() override;

    void ChangeState(State r, engine::Transform* target);
    // The girl's transform when a ray sees her, else nullptr.
    engine::Transform* GetEyeTarget();

    void RotateSelf(float angle);
    engine::Routine RotateTo(engine::Vector3 euler);
    engine::Routine RunTo(engine::Vector3 pos);

    engine::Routine Searching();
    engine::Routine FollowTarget(engine::Ref<engine::Transform> target);
    engine::Routine FindTarget();
    engine::Routine StandSearching();

    void OnHearedPlayer(orvane::indiegame::UnitBehaviour* ub);

    // Tuning values of the concrete enemy.
    virtual float RunSpeed() const = 0;
    virtual float WalkSpeed() const = 0;
    virtual float TurnSpeed() const = 0;
    virtual float EyeRange() const = 0;

protected:
    // Base Begin, a stale level-cleared flag reset, bornPos / bornEuler, the agent (runSpeed, instant
    // acceleration, 180 degrees a second, 0.8 tall, 0.2 wide; held, no path)
    // and the animation controller.
    void BeginChaser(ScenceInteractItem* item);
    // Routines stopped, motion gone, curTween killed, state None.
    void EndChaser();

    virtual bool IsFinal(State s) const { return false; }
    virtual bool HearingIgnored() const = 0;
    // Called while chasing with the girl in sight, before the run step;
    // true when it changed the state (the chase then ends).
    virtual bool OnSeenWhileChasing(engine::Transform* seen) { return false; }
    // Registers the routines of the concrete enemy's own states.
    virtual void RegisterOwnRoutines() {}
    // Shown again in one of the concrete enemy's own states. Base: nothing.
    virtual void ResumeOther() {}

    void Cross(const std::string& clip, bool loop = true);
    void DestroyMotion();
    void HoldAgent();
    // Starts the patrol or the look-around; a data error is logged with the
    // enemy and the field, and the enemy stands at home.
    void StartIdleMotion();
    static engine::Transform* TargetOf(const std::any& arg);

private:
    bool hiddenInState_ = false;
};

// Whether the unit is dead or on its way there (the switch to the dead
// state takes a frame).
bool IsDeadOrDying(orvane::indiegame::UnitBehaviour* ub);

}  // namespace pellum::levelmaker
