/*
 * Makes the character classes known by name at run time. Components go to the engine's type
 * registry, some with fields that can be reached by string, while the player states go to the
 * separate class registry through RegisterState. Both use the same name prefix.
 */
#include "characters/CharacterTypes.h"

#include "characters/AnimationController.h"
#include "characters/FootEffect.h"
#include "characters/FootEffectControl.h"
#include "characters/Pawn.h"
#include "characters/PawnSimple.h"
#include "characters/PathFinding.h"
#include "characters/PathMoveControl.h"
#include "characters/PathMove_T.h"
#include "characters/PlayerBehaviour.h"
#include "characters/PlayerStates.h"
#include "characters/SelfRotate.h"
#include "characters/StandRotateControl.h"
#include "characters/TrackPathControl.h"
#include "characters/TrackTargetControl.h"

#include "framework/ClassRegistry.h"
#include "levelmaker/ScenceInteractReceiver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

namespace {
// Joined in front of each name registered here, so "P_MoveState" is filed as
// "orvane.indiegame.P_MoveState". Code that looks a class up by string has to use the full form.
const std::string kNs = "orvane.indiegame.";

// Registers S together with its two state base types and its default constructor, so S must be
// constructible without arguments. The `template` keyword is needed because the type of the
// chained expression depends on S.
template <class S>
void RegisterState(const std::string& name) {
    pellum::common::ClassRegistry::Instance()
        .Register<S, pellum::common::FSMState<UnitBehaviour>, P_BaseState>(kNs + name)
        .template Constructor<>();
}
}  // namespace

void RegisterCharacterTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<AnimationController>(kNs + "AnimationController").Field("canFreeze", &AnimationController::canFreeze);
    r.Register<FootEffect>(kNs + "FootEffect");
    // FootEffectControl::Start assigns both effect names and the duration from the level name, so
    // values set through these fields earlier do not outlast it; disableEffect is left alone
    // there.
    r.Register<FootEffectControl>(kNs + "FootEffectControl")
        .Field("footEffect_walk", &FootEffectControl::footEffect_walk)
        .Field("footEffect_run", &FootEffectControl::footEffect_run)
        .Field("disableEffect", &FootEffectControl::disableEffect)
        .Field("effectDuration", &FootEffectControl::effectDuration);
    r.Register<PawnSimple>(kNs + "PawnSimple");
    r.Register<Pawn>(kNs + "Pawn").Field("useGravity", &Pawn::useGravity).Field("gravity", &Pawn::gravity);
    r.Register<PathFinding>(kNs + "PathFinding");
    // The second template argument below names the base class, and each base is registered ahead
    // of the classes that name it. The same holds for UnitBehaviour, BaseBehaviour and the
    // behaviours built on them.
    r.Register<MotionBase>(kNs + "MotionBase");
    r.Register<PathMoveControl, MotionBase>(kNs + "PathMoveControl");
    r.Register<StandRotateControl, MotionBase>(kNs + "StandRotateControl");
    r.Register<SelfRotate, MotionBase>(kNs + "SelfRotate").Field("angle", &SelfRotate::angle);
    r.Register<PathMove_T, MotionBase>(kNs + "PathMove_T");
    r.Register<TrackPathControl>(kNs + "TrackPathControl")
        .Field("costTime", &TrackPathControl::costTime)
        .Field("costSpeed", &TrackPathControl::costSpeed);
    r.Register<TrackTargetControl>(kNs + "TrackTargetControl")
        .Field("costTime", &TrackTargetControl::costTime)
        .Field("costSpeed", &TrackTargetControl::costSpeed);
    r.Register<UnitBehaviour>(kNs + "UnitBehaviour");
    r.Register<BaseBehaviour, UnitBehaviour>(kNs + "BaseBehaviour");
    r.Register<PlayerBehaviour, BaseBehaviour>(kNs + "PlayerBehaviour")
        .Field("enableControl", &PlayerBehaviour::enableControl);
    r.Register<EnemyBehaviour, BaseBehaviour>(kNs + "EnemyBehaviour");
    r.Register<FriendBehaviour, BaseBehaviour>(kNs + "FriendBehaviour");

    // The string is written out separately from the type, so renaming a state class does not
    // change the name it is found under.
    RegisterState<P_PrepareState>("P_PrepareState");
    RegisterState<P_StandState>("P_StandState");
    RegisterState<P_MoveState>("P_MoveState");
    RegisterState<P_ClearState>("P_ClearState");
    RegisterState<P_DeadState>("P_DeadState");

}

}  // namespace orvane::indiegame
