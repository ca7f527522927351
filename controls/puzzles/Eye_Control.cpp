/*
 * Slides an eye's pupil after the nearest target and, for the closing kind, runs its lid. Update
 * leads to Track, which picks a target and hands an offset to SetEyePos; while a timed move holds
 * inTweening true, Track does nothing. The closing kind inherits that tracking whatever its lid is
 * doing and adds two routines: OnEyeAnim moves the lid, OnCloseEye waits and then starts a
 * closing. Begin has to run first, since it finds the materials that the rest writes to.
 */
#include "controls/puzzles/Eye_Control.h"

#include "controls/puzzles/PuzzleSteps.h"

#include "assets/PlayerAssetManager.h"
#include "game/GameSetting.h"
#include "game/LayerDefine.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <limits>

namespace pellum::levelmaker {

using orvane::indiegame::LayerDefine;
using orvane::indiegame::TagDefine;

namespace {

constexpr float kTurnTime = 0.5f;
// Longer than either clamp, so a target straight along local z or x rests the pupil on its limit:
// 0.2 becomes 0.18 or 0.08.
constexpr float kReach = 0.2f;
constexpr float kCloseTime = 1.0f;

engine::SceneObject* LocalPlayerObject() {
    auto* players = orvane::indiegame::PlayerAssetManager::Instance();
    return players ? players->LocalPlayerObj() : nullptr;
}

}  // namespace

// -------------------------------------------------------------- Eye_Control

void Eye_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    eyeTween_.Kill();
    // Track returns at once while this is true, so a flag left over from a killed move would
    // freeze a reused eye.
    inTweening = false;
    lookTarget = nullptr;
    lastLookTarget = nullptr;
    eyeMat = nullptr;
    if (auto* r = GetComponentInChildren<engine::MeshRenderer>(true)) eyeMat = r->GetMaterial();
    if (!eyeMat) engine::Log::Error(puzzles::Tag(item) + ": the eye has no mesh renderer for its \"_eye\" pupil");
    // A pooled eye starts each level looking straight out.
    else eyeMat->SetTextureOffset(kPupil, engine::Vector2(0, 0));
}

void Eye_Control::End() {
    eyeTween_.Kill();
    inTweening = false;
    lookTarget = nullptr;
    lastLookTarget = nullptr;
}

void Eye_Control::Update() {
    if (ownerSII) Track();
}

void Eye_Control::Track() {
    if (inTweening) return;
    engine::SceneObject* girl = LocalPlayerObject();
    if (!girl) return;
    const engine::Vector3 eyePos = GetTransform()->Position();
    engine::Transform* candidate = nullptr;
    // The girl, when visible, sets the distance to beat; when she is hidden this stays at the
    // float maximum, so an active enemy wins at any ordinary distance. An enemy exactly as far
    // away as she is loses to her.
    float best = std::numeric_limits<float>::max();
    if (girl->Layer() != LayerDefine::HideArea && !girl->CompareTag(std::string(TagDefine::HidePlayer))) {
        candidate = girl->GetTransform();
        best = engine::Vector3::Distance(candidate->Position(), eyePos);
    }
    if (auto* manager = ScenceInteractObjectManager::Instance())
        for (ScenceInteractItem* enemy : manager->GetItemsByType(
                 {InteractItemType::Enemy_Invisible, InteractItemType::Enemy, InteractItemType::Enemy_Aoe})) {
            if (!enemy->Owner()->ActiveInHierarchy()) continue;
            const float d = engine::Vector3::Distance(enemy->GetTransform()->Position(), eyePos);
            if (d < best) {
                best = d;
                candidate = enemy->GetTransform();
            }
        }
    // lastLookTarget is left alone here, so a target that drops out and returns with no other in
    // between is followed at once, without a timed turn.
    if (!candidate) return;
    lookTarget = candidate;
    // Only the local x and z parts are used below. A target in local direction (0.6, 0, 0.8) gives
    // d = (0.12, 0, 0.16) and the call SetEyePos(0.16, -0.12), which clamps to (0.16, -0.08).
    engine::Vector3 d = GetTransform()->InverseTransformDirection(candidate->Position() - eyePos);
    d = d.Normalized() * kReach;
    float time = 0;
    if (lookTarget.Get() != lastLookTarget.Get()) {
        time = kTurnTime;
        lastLookTarget = lookTarget;
        if (ownerSII) {
            auto* item = candidate->Owner()->GetComponent<ScenceInteractItem>();
            TraceItem(*ownerSII.Get(), "look " + (item ? ItemTag(*item) : std::string("girl")));
        }
    }
    SetEyePos(d.z, -d.x, time);
}

void Eye_Control::SetEyePos(float x, float y, float time) {
    x = std::clamp(x, offsetX_min, offsetX_max);
    y = std::clamp(y, offsetY_min, offsetY_max);
    if (!eyeMat) return;
    eyeTween_.Kill();
    if (time > 0) {
        inTweening = true;
        // The callback may run after this component is gone, so it holds a Ref and checks it
        // instead of capturing this.
        engine::Ref<Eye_Control> self(this);
        eyeTween_ = engine::Tweens::MaterialOffset(eyeMat, kPupil, engine::Vector2(x, y), time).OnComplete([self] {
            if (Eye_Control* me = self.Get()) me->inTweening = false;
        });
    } else {
        inTweening = false;
        eyeMat->SetTextureOffset(kPupil, engine::Vector2(x, y));
    }
}

engine::Vector2 Eye_Control::EyePos() const { return eyeMat ? eyeMat->GetTextureOffset(kPupil) : engine::Vector2(0, 0); }

// -------------------------------------------------------- EyeClosed_Control

void EyeClosed_Control::Begin(ScenceInteractItem* item) {
    // Routines from an earlier use are stopped before the lid is reset, or they would go on moving
    // it afterwards.
    if (closeTimer) StopRoutine(closeTimer);
    if (anim_) StopRoutine(anim_);
    Eye_Control::Begin(item);
    lidMats_.clear();
    // eyeMat goes in first and the loop skips it, so it is not listed twice. Frame and AniSwitch
    // read the last entry, which is an eyelid material when there is one and eyeMat otherwise.
    if (eyeMat) lidMats_.push_back(eyeMat);
    std::vector<engine::Renderer*> renderers;
    Owner()->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers)
        for (const auto& m : r->GetMaterials())
            if (m && m != eyeMat && m->HasProperty(kFrame)) lidMats_.push_back(m);
    SetLid(kFrame, frameMin);
    SetLid(kSwitch, 0);
    isOpened = false;
    closeTimer = {};
    anim_ = {};
    eyeOpenTime = 0;
    const std::string& text = item->InnerData()->simpleData;
    if (std::optional<float> t = puzzles::ParseFloat(text)) {
        eyeOpenTime = *t;
    } else if (!text.empty()) {
        engine::Log::Warning(puzzles::Tag(item) + ": simpleData (the open time) \"" + text +
                             "\" is not a number; the eye stays open once opened");
    }
}

void EyeClosed_Control::End() {
    if (closeTimer) StopRoutine(closeTimer);
    if (anim_) StopRoutine(anim_);
    closeTimer = {};
    anim_ = {};
    Eye_Control::End();
}

void EyeClosed_Control::SetLid(const char* prop, float v) {
    for (const auto& m : lidMats_) m->SetFloat(prop, v);
}

float EyeClosed_Control::Frame() const { return lidMats_.empty() ? 0 : lidMats_.back()->GetFloat(kFrame); }
float EyeClosed_Control::AniSwitch() const { return lidMats_.empty() ? 0 : lidMats_.back()->GetFloat(kSwitch); }

void EyeClosed_Control::Open() {
    if (!ownerSII) return;
    const bool animating = anim_.IsRunning();
    // isOpened changes to false only when a closing ends or is turned round, so a running
    // animation with isOpened still true is a closing.
    const bool closing = animating && isOpened;
    // An opening under way goes on; a closing under way turns round and
    // opens from where the lid is.
    if ((!isOpened && !animating) || closing) {
        if (anim_) StopRoutine(anim_);
        // A lid caught at 3.5 while closing goes from 3.5 to 7, but still takes the whole
        // eyeAnimTime.
        const float from = closing ? Frame() : frameMin;
        isOpened = false;
        TraceItem(*ownerSII.Get(), "opening");
        anim_ = StartRoutine(OnEyeAnim(from, frameMax, orvane::indiegame::GameSetting::Instance().eyeAnimTime, {}),
                             "OnEyeAnim");
    }
    // OnCloseEye stays alive while it awaits the closing it started, so a timer can still be
    // running here even after its wait is over.
    if (closeTimer) StopRoutine(closeTimer);
    closeTimer = {};
    // The wait counts from this call, not from the moment the lid is fully open, so the opening
    // time is part of it.
    if (eyeOpenTime != 0) closeTimer = StartRoutine(OnCloseEye(eyeOpenTime), "OnCloseEye");
}

engine::Routine EyeClosed_Control::OnEyeAnim(float fromV, float toV, float duration, std::function<void()> callBack) {
    float t = 0;
    float value = fromV;
    SetLid(kSwitch, 0);
    for (;;) {
        // The exact comparison is reached because value is set to toV itself once t is 1. The end
        // state and the callback therefore come one frame after the lid arrives, or at once when
        // fromV equals toV.
        if (value == toV) {
            if (toV == frameMax) {
                SetLid(kSwitch, 1);
                isOpened = true;
                if (ownerSII) TraceItem(*ownerSII.Get(), "opened");
            } else if (toV == frameMin) {
                SetLid(kSwitch, 0);
                isOpened = false;
                if (ownerSII) TraceItem(*ownerSII.Get(), "closed");
            }
            if (callBack) callBack();
            co_return;
        }
        // t is the share of the duration that has passed: 0.5 s into a 2 s opening it is 0.25 and
        // the frame is 1.75. A duration of zero or less jumps to the end in one step.
        t = duration > 0 ? t + engine::Time::UnscaledDeltaTime() / duration : 1.f;
        t = std::clamp(t, 0.f, 1.f);
        value = t >= 1.f ? toV : fromV + (toV - fromV) * t;
        SetLid(kFrame, value);
        co_await engine::NextFrame();
    }
}

engine::Routine EyeClosed_Control::OnCloseEye(float waitTime) {
    co_await engine::WaitForSeconds(waitTime);
    if (ownerSII) TraceItem(*ownerSII.Get(), "closing");
    // An opening still under way is stopped first, or two routines would write the lid's frame in
    // turn.
    if (anim_) StopRoutine(anim_);
    anim_ = StartRoutine(OnEyeAnim(frameMax, frameMin, kCloseTime, {}), "OnEyeAnim");
    co_await anim_;
}

}  // namespace pellum::levelmaker
