/*
 * Runs the soul journey as a chain of tween completions: Switch turns the girl, OnSwitch picks a
 * body and hands the camera to a helper object, FlyToBody, Probe and Settle carry that object to
 * the view, and Return and Restore bring it home. inSequence_ holds from the first release until
 * Restore, inWatching only while the view rests at its goal. Callbacks that advance the sequence
 * remember the run_ they started under and give up once it has moved on. Update cuts the journey
 * short when the girl dies, End when the item goes away.
 */
#include "controls/puzzles/BodySwitch_Control.h"

#include "controls/enemies/Enemy_Invisible_Control.h"

#include "characters/AnimationController.h"
#include "characters/IPawn.h"
#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"

#include "assets/EffectAssetManager.h"
#include "framework/CustomerUpdateMono.h"
#include "framework/Helper.h"
#include "framework/UIEventType.h"
#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue_C.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace pellum::levelmaker {

using orvane::indiegame::EffectAssetManager;
using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerBehaviour;
using orvane::indiegame::UnitBehaviour;
using pellum::common::UIEventType;

namespace {

void ShowAOnly(bool b) { orvane::indiegame::UIManager::Event.Notify(UIEventType::Show_A_Only, b); }

// Needs three leading numbers and ignores further parts: "1,2,3,4" gives (1, 2, 3), while "1,2"
// and "1,x,3" give nothing.
std::optional<engine::Vector3> ParsePoint(const std::string& text) {
    std::vector<std::string> parts = puzzles::SplitCommas(text);
    if (parts.size() < 3) return std::nullopt;
    float v[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<float> f = puzzles::ParseFloat(parts[i]);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    return engine::Vector3(v[0], v[1], v[2]);
}

}  // namespace

// Shuffles a copy, so the caller's queue keeps its order. An empty queue gives an empty target,
// which OnSwitch recognises by its null Get().
puzzles::SwitchTarget BodySwitch_Control::ChooseBody(const puzzles::SwitchQueue& candidates, int seed) {
    std::vector<puzzles::SwitchTarget> list(candidates.begin(), candidates.end());
    if (list.empty()) return {};
    pellum::common::Helper::RandomList(list, seed);
    return list.front();
}

int BodySwitch_Control::ChoiceSeed() {
    return static_cast<int>(std::floor(engine::Time::RealtimeSinceStartup()));
}

void BodySwitch_Control::Trace(const std::string& what) const {
    if (ScenceInteractItem* item = ownerSII.Get()) TraceItem(*item, what);
}

// Null when nobody is in the trigger and also when the unit there is not the player, so callers
// must check it or fall back to another source.
PlayerBehaviour* BodySwitch_Control::Player() const { return dynamic_cast<PlayerBehaviour*>(pb.Get()); }

void BodySwitch_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    const std::string tag = puzzles::Tag(item);
    switchIds = puzzles::SplitCommas(item->InnerData()->simpleData);
    // The hint is the gate for the whole switch: TriggerIn returns early without it, so Switch is
    // never subscribed.
    floatText = pellum::common::Helper::FindChildByName(GetTransform(), "AButton");
    if (!floatText) engine::Log::Warning(tag + ": no \"AButton\" child; the body switch cannot be used");
    viewPoint_.reset();
    const std::string& view = item->InnerData()->simpleData2;
    if (!view.empty()) {
        // Text that does not parse leaves this empty, and Settle then uses the body's position
        // just as it does for an empty field.
        viewPoint_ = ParsePoint(view);
        if (!viewPoint_)
            engine::Log::Error(tag + ": simpleData2 \"" + view +
                               "\" is not a point x,y,z; the view settles at the body");
    }
    pb.Reset();
    inWatching = false;
    inSequence_ = false;
    returningForDeath_ = false;
    subscribed_ = false;
}

// Works from subscribedTo_ rather than pb, because pb changes with each unit that enters. The flag
// is cleared even if the player no longer exists, so a later TriggerIn can subscribe again.
void BodySwitch_Control::Unsubscribe() {
    if (subscribed_)
        if (PlayerBehaviour* player = subscribedTo_.Get()) player->OnABtnUp -= {this, &BodySwitch_Control::Switch};
    subscribed_ = false;
    subscribedTo_.Reset();
}

void BodySwitch_Control::End() {
    SIIControlBase::End();
    // Outdates the callbacks still pending from this sequence, such as an effect that loads later;
    // cancelling the timer and tweens below does not reach those.
    ++run_;
    if (!pellum::common::CustomerUpdateMono::IsQuit())
        if (auto* hub = pellum::common::CustomerUpdateMono::Instance()) hub->CancelTimer(timer);
    timer = {};
    curTween.Kill();
    curTween_text.Kill();
    overlayTween_.Kill();
    ReleaseEffects();
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    camTarget.Reset();
    Unsubscribe();
    // Recycled mid-sequence: the girl (if she lives on) gets her control and
    // her screen back, and the invisible enemies are not left half shown.
    if (inSequence_ || inWatching) {
        // Player() reads pb, so pb must not be reset until this block is done.
        if (PlayerBehaviour* player = Player()) player->enableControl = true;
        ShowAOnly(false);
        if (pellum::common::RuntimeGlobalValue_C::FollowCameraObj)
            if (engine::Transform* fx = pellum::common::Helper::FindChildByName(
                    pellum::common::RuntimeGlobalValue_C::FollowCameraObj->GetTransform(), kOverlay))
                fx->Owner()->SetActive(false);
    }
    inWatching = false;
    inSequence_ = false;
    returningForDeath_ = false;
    pb.Reset();
}

void BodySwitch_Control::TriggerIn(UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    engine::Transform* hint = floatText.Get();
    if (!hint || !ub) return;
    pb = ub;
    hint->Owner()->SetActive(true);
    puzzles::FaceHint(hint);
    // The flag keeps a repeated entry from adding the handler a second time; subscribedTo_
    // remembers whom to remove it from.
    if (auto* player = dynamic_cast<PlayerBehaviour*>(ub); player && !subscribed_) {
        player->OnABtnUp += {this, &BodySwitch_Control::Switch};
        subscribed_ = true;
        subscribedTo_ = player;
    }
    // During a sequence the button belongs to its steps: Settle shows it and Return hides it, so
    // walking in must not bring it up mid-flight.
    if (!inSequence_) puzzles::HideAButton(false);
    // The old bob has to stop first, or two tweens would move the same hint.
    curTween_text.Kill();
    curTween_text = puzzles::BobHint(hint);
}

void BodySwitch_Control::TriggerOut(UnitBehaviour* ub) {
    SIIControlBase::TriggerOut(ub);
    engine::Transform* hint = floatText.Get();
    if (!hint) return;
    hint->Owner()->SetActive(false);
    Unsubscribe();
    // An empty pb also tells a running flight that she has left: on arrival at the body it turns
    // back instead of probing.
    pb.Reset();
    if (!inSequence_) puzzles::HideAButton(true);
    if (curTween_text) {
        // Rewinding puts the hint back where the bob began; killing the tween alone would leave it
        // at some height in between.
        curTween_text.Rewind(true);
        curTween_text.Kill();
    }
}

// Only watches for the girl's death while her soul is out. pb holds the unit that entered last, so
// if that is not the player, the subscribed one is asked instead.
void BodySwitch_Control::Update() {
    if (!inSequence_ && !inWatching) return;
    PlayerBehaviour* player = Player();
    if (!player) player = subscribedTo_.Get();
    if (!player || !player->FSM || player->FSM->CurrentStateId() != orvane::indiegame::PlayerState::Dead) return;
    // Once: Return leaves the sequence flying back, which is not watching.
    if (returningForDeath_) return;
    // Set before the call, because Return can go straight to Restore, which clears it again. Set
    // afterwards, it would stay true and hide a death in the next sequence.
    returningForDeath_ = true;
    Trace("return");
    Return();
}

// One handler serves both ends of the journey. inWatching has to be tested before inSequence_,
// since both are true while the view rests at the body; the other way round, the release that
// should bring her back would be ignored.
void BodySwitch_Control::Switch() {
    PlayerBehaviour* player = Player();
    if (!player) return;
    engine::Log::Info("body switch!");
    if (inWatching) {
        Trace("return");
        Return();
        return;
    }
    // The flight out or back is under way: the release is not for us.
    if (inSequence_) return;
    inSequence_ = true;
    // Starts a new sequence number. The later steps up to Return read the same value, so one
    // increment, here, in Return or in End, retires them together.
    const int run = ++run_;
    Trace("switch");
    ShowAOnly(true);
    puzzles::HideAButton(true);
    if (auto* pawn = player->PawnContorl()) pawn->Stop();
    player->enableControl = false;
    engine::Transform* girl = player->GetTransform();
    engine::Vector3 look = GetTransform()->Position();
    // Taking her own height keeps the turn level; otherwise she would tilt towards a switch that
    // lies higher or lower.
    look.y = girl->Position().y;
    // The tween may outlast both objects, so the callback holds references it can test instead of
    // raw pointers.
    engine::Ref<BodySwitch_Control> self = this;
    engine::Ref<PlayerBehaviour> who = player;
    curTween = engine::Tweens::LookAt(girl, look, GameSetting::Instance().playerTurnSpeed)
                   .SetSpeedBased()
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(true)
                   .OnComplete([self, who, run] {
                       if (!self || self->run_ != run) return;
                       if (PlayerBehaviour* p = who.Get())
                           if (auto* anim = p->AnimStats.Get()) anim->PlayUnScale("Open", engine::WrapMode::Once);
                       puzzles::PlayEffect("anjian");
                       self->OnSwitch();
                   });
}

void BodySwitch_Control::OnSwitch() {
    PlayerBehaviour* player = Player();
    // She may have left the trigger while turning, which empties pb; the local player is still the
    // one to fly from.
    if (!player) player = puzzles::LocalPlayer();
    puzzles::SwitchQueue candidates = GetSwitchControls(switchIds, {InteractItemType::Body, InteractItemType::Body2});
    puzzles::SwitchTarget chosen = ChooseBody(candidates, ChoiceSeed());
    if (!chosen.Get() || !player) {
        engine::Log::Error(puzzles::Tag(ownerSII.Get()) + ": simpleData \"" +
                           (ownerSII ? ownerSII->InnerData()->simpleData : std::string()) +
                           "\" names no body of this level; the soul stays with her");
        // The camera has not left her yet, so there is nothing to fly back and the controls can be
        // returned at once.
        Restore();
        return;
    }
    if (auto* item = chosen.component->GetComponent<ScenceInteractItem>()) Trace("soul " + puzzles::Tag(item));
    const engine::Vector3 body = chosen.Get()->Transform()->Position();
    const engine::Vector3 from = player->GetTransform()->Position();

    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    // The camera follows this stand-alone object from here on, so the view can travel while the
    // girl stays where she is. One left from before is destroyed first, as only one is tracked.
    camTarget = puzzles::CreateCamTarget(player->GetTransform());
    puzzles::CameraFollow(camTarget->GetTransform());
    FlyToBody(body, from);
}

// Starts two flights side by side with the same speed and delay, the soul one unit above the
// camera target at both ends. Only the camera's arrival moves the sequence on; the soul's merely
// cleans up, so a soul that never loads holds nothing back. At a speed of 10, for instance, a body
// 20 units away is reached 2 s after the 1.8 s delay.
void BodySwitch_Control::FlyToBody(engine::Vector3 body, engine::Vector3 from) {
    const float speed = GameSetting::Instance().cameraMoveSpeed;
    const int run = run_;
    engine::Ref<BodySwitch_Control> self = this;
    if (auto* effects = EffectAssetManager::Instance()) {
        const engine::Vector3 up(0, 1, 0);
        effects->CreateEffect("S04_Soul", from + up, [self, run, body, up, speed](engine::SceneObject* obj) {
            if (!obj) return;
            auto* fx = EffectAssetManager::Instance();
            // The effect can arrive after the sequence has ended; it is then given back at once,
            // since nobody would track it.
            if (!self || self->run_ != run) {
                if (fx) fx->DestroyEffect(obj);
                return;
            }
            // Kept so that ReleaseEffects can remove the soul if the flight is cut short.
            self->soul_ = obj;
            engine::Ref<engine::SceneObject> soul = obj;
            self->soulTween_ = engine::Tweens::Move(obj->GetTransform(), body + up, speed)
                                   .SetSpeedBased()
                                   .SetEase(engine::Ease::Linear)
                                   .SetUpdate(true)
                                   .SetDelay(switchTime)
                                   .OnComplete([self, soul] {
                                       // Forgotten before it is destroyed, so that ReleaseEffects
                                       // does not destroy it a second time.
                                       if (self) self->soul_.Reset();
                                       if (auto* fx2 = EffectAssetManager::Instance())
                                           if (soul) fx2->DestroyEffect(soul.Get());
                                   });
        });
    }
    curTween = puzzles::FlyTo(camTarget.Get(), body, speed, switchTime).OnComplete([self, run, body] {
        if (!self || self->run_ != run) return;
        // She is gone from the switch: no probe, straight back to her.
        if (!self->pb) {
            self->Return();
            return;
        }
        self->Probe(body);
    });
}

// The effect and the timer race to reach Settle. Whichever comes first sets probeArrived_, and the
// other then backs off, so the view settles once and a late effect is given back.
void BodySwitch_Control::Probe(engine::Vector3 body) {
    puzzles::PlayEffect("rentibowen");
    const int run = run_;
    // Must be cleared before CreateEffect, which may call back within the call; clearing it
    // afterwards would lose that arrival.
    probeArrived_ = false;
    engine::Ref<BodySwitch_Control> self = this;
    if (auto* effects = EffectAssetManager::Instance())
        effects->CreateEffect("S04_ProbeEffect", body + engine::Vector3(0, 0.1f, 0),
                              [self, run, body](engine::SceneObject* obj) {
                                  if (!obj) return;
                                  auto* fx = EffectAssetManager::Instance();
                                  if (!self || self->run_ != run || self->probeArrived_) {
                                      if (fx) fx->DestroyEffect(obj);
                                      return;
                                  }
                                  self->probeArrived_ = true;
                                  self->probe_ = obj;
                                  // Remembered before growing starts, because ReleaseEffects
                                  // restores this size.
                                  self->probeScale_ = obj->GetTransform()->LocalScale();
                                  self->probeTween_ =
                                      engine::Tweens::Scale(obj->GetTransform(),
                                                            engine::Vector3(kProbeScale, kProbeScale, kProbeScale),
                                                            animTime)
                                          .SetEase(engine::Ease::Linear)
                                          .SetUpdate(true)
                                          .OnComplete([self, run, body] {
                                              if (!self || self->run_ != run) return;
                                              self->ReleaseEffects();
                                              self->Settle(body);
                                          });
                              });
    if (probeArrived_) return;
    // A probe that does not come at once may never come: wait a moment for
    // it, then settle without it.
    if (auto* hub = pellum::common::CustomerUpdateMono::Instance())
        timer = hub->SetTimer(
            kProbeWait,
            [self, run, body] {
                if (!self || self->run_ != run) return;
                // The timer has fired, so End has nothing left to cancel.
                self->timer = {};
                if (self->probeArrived_) return;
                self->probeArrived_ = true;
                engine::Log::Warning(puzzles::Tag(self->ownerSII.Get()) +
                                     ": the effect \"S04_ProbeEffect\" did not come; the view settles without it");
                self->Settle(body);
            },
            true);
    // With no timer running, nothing is sure to end the wait, so the view settles now; the mark
    // makes an effect that still arrives be discarded.
    if (!timer) {
        probeArrived_ = true;
        Settle(body);
    }
}

// Moves from the body to the configured view point at 2 units/s, so a point 6 units away takes 3
// s. Without one the goal is the body, where the target already is.
void BodySwitch_Control::Settle(engine::Vector3 body) {
    // With no target to move, Return passes straight on to Restore.
    if (!camTarget) {
        Return();
        return;
    }
    const engine::Vector3 view = viewPoint_.value_or(body);
    const int run = run_;
    engine::Ref<BodySwitch_Control> self = this;
    curTween = puzzles::FlyTo(camTarget.Get(), view, kSettleSpeed, 0).OnComplete([self, run] {
        if (!self || self->run_ != run) return;
        puzzles::HideAButton(false);
        // Set only on arrival, so releases during the settling are still ignored by Switch.
        self->inWatching = true;
        self->Trace("watching");
    });
    // Runs alongside the move and does not wait for the arrival.
    ShowEnemy(true);
}

// Reached from a release, from her death, or from a flight or settling that cannot go on, so it
// must cope with any step being half done.
void BodySwitch_Control::Return() {
    // Whatever step was under way (a flight, the probe, the settling) ends
    // here; only the flight back runs on.
    curTween.Kill();
    ReleaseEffects();
    puzzles::HideAButton(true);
    inWatching = false;
    ShowEnemy(false);
    PlayerBehaviour* player = Player();
    if (!player) player = puzzles::LocalPlayer();
    if (!player || !camTarget) {
        Restore();
        return;
    }
    // The new number makes a probe timer or effect still pending from the way out do nothing when
    // it fires.
    const int run = ++run_;
    engine::Ref<BodySwitch_Control> self = this;
    curTween = puzzles::FlyTo(camTarget.Get(), player->GetTransform()->Position(),
                              GameSetting::Instance().cameraMoveSpeed, 0)
                   .OnComplete([self, run] {
                       if (self && self->run_ == run) self->Restore();
                   });
}

// The common last step, after the flight back or directly when no flight is possible. Clearing
// inSequence_ here is what lets the next release start a new journey.
void BodySwitch_Control::Restore() {
    ShowAOnly(false);
    // Still at the switch: the A button stays for the next use.
    puzzles::HideAButton(!pb);
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    camTarget.Reset();
    PlayerBehaviour* player = Player();
    if (!player) player = puzzles::LocalPlayer();
    if (player) {
        puzzles::CameraFollow(player->GetTransform());
        // Dead is final: the stick must not stand her up again.
        const bool dead = player->FSM && player->FSM->CurrentStateId() == orvane::indiegame::PlayerState::Dead;
        if (!dead) player->enableControl = true;
    }
    inWatching = false;
    inSequence_ = false;
    returningForDeath_ = false;
    Trace("resume");
}

// Tweens go first, so they do not keep moving an object already handed back. Clearing the
// references at the end makes a repeated call harmless.
void BodySwitch_Control::ReleaseEffects() {
    soulTween_.Kill();
    probeTween_.Kill();
    auto* fx = EffectAssetManager::Instance();
    if (engine::SceneObject* soul = soul_.Get())
        if (fx) fx->DestroyEffect(soul);
    if (engine::SceneObject* probe = probe_.Get()) {
        // The pool hands it out again: at its own size, not grown.
        probe->GetTransform()->SetLocalScale(probeScale_);
        if (fx) fx->DestroyEffect(probe);
    }
    soul_.Reset();
    probe_.Reset();
}

// Overlay and enemies are handled separately: a missing overlay costs a warning when showing, and
// the enemies still fade.
void BodySwitch_Control::ShowEnemy(bool b) {
    const float fade = GameSetting::Instance().invisibleEnemyFadeTime;
    // Showing and hiding drive the same "_Alpha", so an unfinished fade must end before the
    // opposite one starts.
    overlayTween_.Kill();
    engine::SceneObject* camObj = pellum::common::RuntimeGlobalValue_C::FollowCameraObj.Get();
    engine::Transform* overlay =
        camObj ? pellum::common::Helper::FindChildByName(camObj->GetTransform(), kOverlay) : nullptr;
    engine::MeshRenderer* renderer = overlay ? overlay->Owner()->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    std::shared_ptr<engine::Material> mat = renderer ? renderer->GetMaterial() : nullptr;
    if (!overlay || !mat) {
        if (b)
            engine::Log::Warning(puzzles::Tag(ownerSII.Get()) + ": the follow camera has no \"" + kOverlay +
                                 "\" overlay with a mesh renderer");
    } else if (b) {
        engine::Camera* main = engine::Camera::Main();
        const float aspect = main ? main->Aspect() : 16.f / 9.f;
        // A 21:9 screen gives 1.3125 and a 4:3 screen 0.75; the 16:9 fallback gives 1.
        overlay->SetLocalScale({OverlayScaleX(aspect), 1, 1});
        overlay->Owner()->SetActive(true);
        // Showing starts from fully transparent, whereas hiding starts from whatever alpha has
        // been reached.
        mat->SetFloat("_Alpha", 0);
        overlayTween_ = engine::Tweens::MaterialFloat(mat, "_Alpha", kOverlayAlpha, fade).SetEase(engine::Ease::Linear);
    } else {
        // Holds the overlay alone and checks no run_: Return raises the number right after
        // starting this fade, and the overlay must still be switched off.
        engine::Ref<engine::Transform> o = overlay;
        overlayTween_ = engine::Tweens::MaterialFloat(mat, "_Alpha", 0, fade)
                            .SetEase(engine::Ease::Linear)
                            .OnComplete([o] {
                                if (o) o->Owner()->SetActive(false);
                            });
    }
    if (auto* manager = ScenceInteractObjectManager::Instance())
        for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::Enemy_Invisible}))
            if (auto* enemy = item->Owner()->GetComponent<Enemy_Invisible_Control>()) {
                enemy->SetVisible(b, fade);
                TraceItem(*item, b ? "fade in" : "fade out");
            }
}

}  // namespace pellum::levelmaker
