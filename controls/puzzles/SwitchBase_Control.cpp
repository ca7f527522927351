/*
 * Runs a lever's cut-scene, from a unit stepping into its volume until the game runs again.
 * TriggerIn remembers the unit and hooks the button to SwitchBorder, which stops time; Approach
 * then chains turn, walk and turn, PullLever queues the targets, OnSwitch visits them in turn,
 * FlyBack returns and Resume restores screen, camera and time. Control passes from step to step
 * through tween callbacks, and curTween holds whichever tween is driving the sequence. inSequence_
 * is set from the press until Resume or End, and both put the time scale back to 1.
 */
#include "controls/puzzles/SwitchBase_Control.h"

#include "controls/puzzles/ColourAidMark.h"
#include "controls/puzzles/TourPace.h"

#include "characters/PlayerBehaviour.h"

#include "framework/CustomerUpdateMono.h"
#include "framework/Helper.h"
#include "game/GameSetting.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerBehaviour;
using orvane::indiegame::UnitBehaviour;

namespace {
// A look point at the mover's own height: she turns, she does not tilt.
engine::Vector3 Level(engine::Vector3 point, const engine::Transform* mover) {
    return {point.x, mover->Position().y, point.z};
}
}  // namespace

// Writes nothing once the owning item is gone.
void SwitchBase_Control::Trace(const std::string& what) const {
    if (ScenceInteractItem* item = ownerSII.Get()) TraceItem(*item, what);
}

// Only splits the ids here; PullLever looks up the targets when the lever is pulled, so they are
// matched against the level as it stands then.
void SwitchBase_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    switchIds = puzzles::SplitCommas(item->InnerData()->simpleData);
    floatText = pellum::common::Helper::FindChildByName(GetTransform(), "AButton");
    ColourAidMark::AttachTo(GetTransform());
    if (!floatText) engine::Log::Warning(puzzles::Tag(item) + ": no \"AButton\" child; the switch cannot be used");
    pb.Reset();
    inSequence_ = false;
    subscribed_ = false;
}

// Can interrupt any stage: the timer and tweens would otherwise call back into a sequence that has
// ended.
void SwitchBase_Control::End() {
    // While the program quits the hub is not asked for; a lever callback still pending then relies
    // on its own check of self.
    if (!pellum::common::CustomerUpdateMono::IsQuit())
        if (auto* hub = pellum::common::CustomerUpdateMono::Instance()) hub->CancelTimer(timer);
    timer = {};
    curTween.Kill();
    curTween_text.Kill();
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    camTarget.Reset();
    // Needs pb to reach the player, so it has to come before the Reset below.
    if (subscribed_)
        if (auto* player = dynamic_cast<PlayerBehaviour*>(pb.Get())) player->OnABtnPressed -= {this, &SwitchBase_Control::SwitchBorder};
    subscribed_ = false;
    // Left mid-cut-scene (the level ended): the game must not stay paused.
    if (inSequence_) engine::Time::SetTimeScale(1);
    inSequence_ = false;
    pb.Reset();
}

void SwitchBase_Control::TriggerIn(UnitBehaviour* ub) {
    engine::Transform* hint = floatText.Get();
    if (!hint || !ub) return;
    pb = ub;
    hint->Owner()->SetActive(true);
    puzzles::FaceHint(hint);
    // Only a PlayerBehaviour has the button event. subscribed_ keeps a repeated entry from adding
    // the handler again, since TriggerOut removes it once.
    if (auto* player = dynamic_cast<PlayerBehaviour*>(ub); player && !subscribed_) {
        player->OnABtnPressed += {this, &SwitchBase_Control::SwitchBorder};
        subscribed_ = true;
    }
    puzzles::HideAButton(false);
    // The old bob is ended first, or two tweens would move the same hint.
    curTween_text.Kill();
    curTween_text = puzzles::BobHint(hint);
}

void SwitchBase_Control::TriggerOut(UnitBehaviour* ub) {
    engine::Transform* hint = floatText.Get();
    if (!hint) return;
    hint->Owner()->SetActive(false);
    // The handler is removed from the unit in pb, so this must run before pb is reset. A cut-scene
    // under way goes on without pb: PullLever, FlyBack and Resume each have a fallback for it.
    if (subscribed_)
        if (auto* player = dynamic_cast<PlayerBehaviour*>(pb.Get())) player->OnABtnPressed -= {this, &SwitchBase_Control::SwitchBorder};
    subscribed_ = false;
    pb.Reset();
    puzzles::HideAButton(true);
    // Killing the bob alone would leave the hint at whatever height it had reached.
    if (curTween_text) {
        // Back to the starting height.
        curTween_text.Rewind(true);
        curTween_text.Kill();
    }
}

void SwitchBase_Control::SwitchBorder() {
    if (!pb || inSequence_) return;
    auto* player = dynamic_cast<PlayerBehaviour*>(pb.Get());
    if (!player) return;
    inSequence_ = true;
    if (auto* pawn = player->PawnContorl()) pawn->Stop();
    puzzles::CloseMainUI();
    // From here on scaled time stands still, so each later step has to run on real time or the
    // sequence would stop halfway.
    engine::Time::SetTimeScale(0);
    Approach();
}

// Three tweens, each started by the one before: turn to the side point, walk there, turn to the
// lever. Each new tween is stored in curTween, so End kills the leg that is running at that
// moment.
void SwitchBase_Control::Approach() {
    auto* player = dynamic_cast<PlayerBehaviour*>(pb.Get());
    if (!player) {
        // There is no camera target before the pull, so FlyBack goes straight to Resume, which
        // undoes the pause.
        FlyBack(0);
        return;
    }
    engine::Transform* girl = player->GetTransform();
    engine::Vector3 switchPos = GetTransform()->TransformPoint({-0.8f, 0, 0});
    // Her own height is used, so the walk stays level even when the lever's origin is higher or
    // lower.
    switchPos.y = girl->Position().y;
    if (auto* anim = player->AnimStats.Get()) anim->PlayUnScale("Go", engine::WrapMode::Once);
    const GameSetting& s = GameSetting::Instance();
    engine::Ref<SwitchBase_Control> self = this;
    engine::Ref<engine::Transform> g = girl;
    // SetSpeedBased makes the third argument a speed, so a longer turn takes longer;
    // SetUpdate(true) keeps the tween running at time scale 0.
    curTween = engine::Tweens::LookAt(girl, Level(switchPos, girl), s.playerTurnSpeed)
                   .SetSpeedBased()
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(true)
                   .OnComplete([self, g, switchPos] {
                       // Either object may be destroyed while the tween runs, so both are checked
                       // before use.
                       if (!self || !g) return;
                       self->curTween =
                           engine::Tweens::Move(g.Get(), switchPos, GameSetting::Instance().playerWalkSpeed)
                               .SetSpeedBased()
                               .SetEase(engine::Ease::Linear)
                               .SetUpdate(true)
                               .OnComplete([self, g] {
                                   if (!self || !g) return;
                                   const engine::Vector3 lever = Level(self->GetTransform()->Position(), g.Get());
                                   self->curTween =
                                       engine::Tweens::LookAt(g.Get(), lever, GameSetting::Instance().playerTurnSpeed)
                                           .SetSpeedBased()
                                           .SetEase(engine::Ease::Linear)
                                           .SetUpdate(true)
                                           .OnComplete([self] {
                                               if (self) self->PullLever();
                                           });
                               });
                   });
}

// Starts the lever's delayed animation and the camera tour side by side; the tour does not wait
// for the timer. The first flight leaves after 1.8 s, or 1.8 * 0.35 = 0.63 s with reduced motion,
// while the lever moves at 0.7 s.
void SwitchBase_Control::PullLever() {
    Trace("pulled");
    auto* player = dynamic_cast<PlayerBehaviour*>(pb.Get());
    if (player)
        if (auto* anim = player->AnimStats.Get()) anim->PlayUnScale("Open", engine::WrapMode::Once);
    puzzles::PlayEffect("lagan");
    engine::Ref<SwitchBase_Control> self = this;
    if (auto* hub = pellum::common::CustomerUpdateMono::Instance())
        timer = hub->SetTimer(
            kLeverDelay,
            [self] {
                if (!self) return;
                // The timer has fired, so its handle is dropped and End has nothing stale to
                // cancel.
                self->timer = {};
                if (auto* animator = self->GetComponentInChildren<engine::Animator>(true)) animator->Play(kLeverState);
            },
            true);
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    // Without a player the camera starts from the lever itself.
    camTarget = puzzles::CreateCamTarget(player ? player->GetTransform() : GetTransform());
    puzzles::CameraFollow(camTarget->GetTransform());
    puzzles::SwitchQueue queue = GetSwitchControls();
    // An empty queue is only logged. OnSwitch is still called, because its way through FlyBack to
    // Resume is what starts the game again.
    if (queue.empty())
        engine::Log::Warning(puzzles::Tag(ownerSII.Get()) + ": simpleData \"" +
                             (ownerSII ? ownerSII->InnerData()->simpleData : std::string()) + "\" names no target");
    OnSwitch(std::move(queue), true);
}

// Handles one target per call and calls itself on arrival with the rest of the queue. With two
// targets the waits are 1.8 s, 2.0 s and then 2.0 s before the flight back; with reduced motion
// 0.63 s, 0.7 s and still 2.0 s.
void SwitchBase_Control::OnSwitch(puzzles::SwitchQueue queue, bool isFisrt) {
    // Targets gone since the queue was made are skipped.
    while (!queue.empty() && !queue.front().Get()) queue.pop_front();
    if (queue.empty() || !camTarget) {
        // The full animTime is passed, not TourWait, so the last target's blend has its time.
        FlyBack(animTime);
        return;
    }
    puzzles::SwitchTarget next = queue.front();
    queue.pop_front();
    engine::Ref<SwitchBase_Control> self = this;
    curTween = puzzles::FlyTo(camTarget.Get(), next.Get()->Transform()->Position(), GameSetting::Instance().cameraMoveSpeed,
                              puzzles::TourWait(isFisrt ? switchTime : animTime))
                   .OnComplete([self, next, queue = std::move(queue)]() mutable {
                       if (!self) return;
                       puzzles::PlayEffect("qiangtixian");
                       // The target may have gone during the flight; the tour then goes on without
                       // switching it.
                       if (auto* target = next.Get()) {
                           auto* item = next.component->GetComponent<ScenceInteractItem>();
                           self->Trace("switch " + puzzles::Tag(item));
                           target->Switch();
                       }
                       self->OnSwitch(std::move(queue), false);
                   });
}

void SwitchBase_Control::FlyBack(float delay) {
    // Back to the girl: the one inside the lever's volume, or whoever the
    // local player is now. Without one the game resumes at once.
    PlayerBehaviour* player = dynamic_cast<PlayerBehaviour*>(pb.Get());
    if (!player) player = puzzles::LocalPlayer();
    if (!player || !camTarget) {
        Resume();
        return;
    }
    engine::Ref<SwitchBase_Control> self = this;
    curTween = puzzles::FlyTo(camTarget.Get(), player->GetTransform()->Position(), GameSetting::Instance().cameraMoveSpeed,
                              delay)
                   .OnComplete([self] {
                       if (self) self->Resume();
                   });
}

void SwitchBase_Control::Resume() {
    puzzles::ShowMainUI();
    // The camera target is released before the next press, since PullLever makes a new one for
    // each pull.
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    camTarget.Reset();
    PlayerBehaviour* player = dynamic_cast<PlayerBehaviour*>(pb.Get());
    if (!player) player = puzzles::LocalPlayer();
    if (player) puzzles::CameraFollow(player->GetTransform());
    engine::Time::SetTimeScale(1);
    // Presses count again from here.
    inSequence_ = false;
    // Still at the lever: the re-shown screen offers the button again.
    if (pb) puzzles::HideAButton(false);
    Trace("resume");
}

// Sets the global time scale, so whatever runs on scaled time stops, not just enemies.
void SwitchBase_Control::PauseAllEnemy(bool isPause) { engine::Time::SetTimeScale(isPause ? 0.f : 1.f); }

}  // namespace pellum::levelmaker
