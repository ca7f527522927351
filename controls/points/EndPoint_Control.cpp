/*
 * Takes the girl from touching an end point to the request for the next level. TriggerIn sets the
 * shared clear flag and starts OnClear, which splits on the control mode: one hub timer, or a
 * chain of tweens in which each completion starts the next, followed by the level-end story. Both
 * ways finish in GotoNextLevel. curTween holds the link now running, so killing it in End breaks
 * the chain.
 */
#include "controls/points/EndPoint_Control.h"

#include "controls/points/PointSteps.h"
#include "levelmaker/ItemTrace.h"

#include "characters/MoveParam.h"
#include "characters/PlayerBehaviour.h"
#include "characters/camera/FollowCameraBase.h"
#include "framework/CustomerUpdateMono.h"
#include "game/GameSetting.h"
#include "game/LevelManager.h"
#include "game/RuntimeGlobalValue.h"
#include "game/FlowPort.h"
#include "platform/ISDK.h"
#include "storymaker/StoryManager.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::MoveParam;
using orvane::indiegame::PlayerBehaviour;
using orvane::indiegame::RuntimeGlobalValue;

namespace {

constexpr float kCenterOffset = 3.f;
constexpr float kExitOffset = 15.f;
constexpr float kHorizontalDelay = 1.f;
constexpr float kStoryDelay = 3.f;

void StopFollowing() {
    auto* cam = dynamic_cast<orvane::indiegame::FollowCameraBase*>(RuntimeGlobalValue::FollowCamera.Get());
    // A camera of another kind, or none, is left as it is.
    if (cam) cam->enableFollow(false);
}

void SetTimer(float seconds, std::function<void()> callback) {
    // Without a hub nothing is scheduled and the callback is dropped.
    if (auto* hub = common::CustomerUpdateMono::Instance()) hub->SetTimer(seconds, std::move(callback));
}

// A look point at the mover's own height: she turns, she does not tilt.
engine::Vector3 Level(engine::Vector3 point, const engine::Transform* mover) {
    return {point.x, mover->Position().y, point.z};
}

engine::Tween Turn(engine::Transform* t, engine::Vector3 point, float speed) {
    return engine::Tweens::LookAt(t, Level(point, t), speed).SetSpeedBased().SetEase(engine::Ease::Linear);
}

// With SetSpeedBased the last argument is a rate and not a duration: 15 units at a speed of 3 take
// 5 seconds.
engine::Tween Walk(engine::Transform* t, engine::Vector3 point, float speed) {
    return engine::Tweens::Move(t, point, speed).SetSpeedBased().SetEase(engine::Ease::Linear);
}

void FinishAndGoOn() {
    // The finished level is reported before GotoNextLevel moves on, while the current name is
    // still that of the cleared level.
    if (auto* sdk = orvane::indiegame::ISDK::Instance()) sdk->FinishLevel(RuntimeGlobalValue::CurrentLevelName);
    EndPoint_Control::GotoNextLevel();
}

}  // namespace

void EndPoint_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    isClear_ = false;
}

void EndPoint_Control::End() {
    SIIControlBase::End();
    curTween.Kill();
}

void EndPoint_Control::TriggerIn(orvane::indiegame::UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    auto* pb = dynamic_cast<PlayerBehaviour*>(ub);
    if (!pb) return;
    // Set before the routine starts, so code that asks IsClear sees the level as cleared from the
    // first step.
    isClear_ = true;
    if (ownerSII) TraceItem(*ownerSII, "reached");
    StartRoutine(OnClear(pb), "OnClear");
}

engine::Routine EndPoint_Control::OnClear(PlayerBehaviour* pb) {
    points::StopPlayer(pb);
    if (MoveParam::Mode == MoveParam::EControlMode::Horizontal) {
        StopFollowing();
        // The callback captures nothing, so it does not depend on this end point still existing.
        SetTimer(kHorizontalDelay, [] { GotoNextLevel(); });
    } else {
        if (auto* anim = pb->AnimStats.Get()) anim->CrossAnimation("Go", engine::WrapMode::Loop, 0, 0.5f, 1);
        const GameSetting& s = GameSetting::Instance();
        engine::Transform* girl = pb->GetTransform();
        const engine::Vector3 right = GetTransform()->Right();
        // With the end point at the origin and its right along +x, centerPos is (3, 0, 0) and
        // endPos is (18, 0, 0).
        const engine::Vector3 centerPos = GetTransform()->Position() + right * kCenterOffset;
        const engine::Vector3 endPos = centerPos + right * kExitOffset;
        engine::Ref<EndPoint_Control> self = this;
        // The callbacks run after this routine has finished, so they take the positions by value
        // and test self before touching curTween.
        curTween = Turn(girl, centerPos, s.playerTurnSpeed).OnComplete([self, girl, centerPos, endPos] {
            if (!self) return;
            self->curTween = Walk(girl, centerPos, GameSetting::Instance().playerWalkSpeed).OnComplete([self, girl, endPos] {
                if (!self) return;
                StopFollowing();
                self->curTween = Turn(girl, endPos, GameSetting::Instance().playerTurn2Speed).OnComplete([self, girl, endPos] {
                    if (!self) return;
                    self->curTween = Walk(girl, endPos, GameSetting::Instance().playerWalkSpeed);
                    // Timed from the start of the walk, not its end: if the 15 units take 5
                    // seconds, the story is triggered with 2 seconds still to walk.
                    SetTimer(kStoryDelay, [] {
                        if (auto* story = orvane::indiegame::StoryManager::Instance())
                            story->Trigger(orvane::indiegame::TriggerType::LevelEnd, FinishAndGoOn);
                        else FinishAndGoOn();
                    });
                });
            });
        });
    }
    // Makes the function a coroutine in both modes; the tweens and timers do the rest without it.
    co_await engine::NextFrame();
}

void EndPoint_Control::GotoNextLevel() {
    engine::EventTrace::Emit("level.clear", RuntimeGlobalValue::CurrentLevelName);
    const std::string next = orvane::indiegame::LevelManager::GetNextLevel();
    using orvane::indiegame::GameParam;
    // A refused request is only logged, and is not tried again here.
    if (!orvane::indiegame::FlowPort::Request(orvane::indiegame::GameState::Gaming,
                                              GameParam::GetParam(GameParam::EEnterType::Start, next)))
        engine::Log::Error("EndPoint_Control: no game flow to start " + next);
}

}  // namespace pellum::levelmaker
