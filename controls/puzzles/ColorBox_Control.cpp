/*
 * Runs a coloured puzzle box that a player pushes while it has a border and that absorbs a
 * borderless box it comes close to. Begin builds the state from the item's record, TriggerIn and
 * TriggerOut apply and undo what the mode means for the unit inside, and ChangeMode swaps those
 * effects. OnCheckPosition keeps aligned_ and pushPos current, and BeginPush relies on both. A
 * push runs through OnPush and OnPushOff, a merge on through OnMerging, OnMergeBox and MergeDone.
 * The flags inAnimation, inAnimationEnd, isABtnHolding and isMergingBox tie these steps together
 * and decide whether a new push or check may start.
 */
#include "controls/puzzles/ColorBox_Control.h"

#include "controls/puzzles/ColorBoxPattern.h"
#include "controls/puzzles/PuzzleSteps.h"
#include "controls/puzzles/SwitchBase_Control.h"

#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"
#include "characters/UnitHide.h"

#include "framework/Helper.h"
#include "game/GameSetting.h"
#include "game/LayerDefine.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerBehaviour;
using orvane::indiegame::PlayerState;
using orvane::indiegame::UnitBehaviour;
using orvane::indiegame::UnitHide;

namespace {
// Seconds OnPush waits before the box can move. A release during this wait is noticed only when it
// is over.
constexpr float kPushStartTime = 1.667f;
constexpr float kPushEndTime = 0.8f;
constexpr float kPushCone = 30.f;
// Share of the collider's full size allowed on each side of the centre line: a box 2 wide accepts
// offsets between -0.2 and 0.2.
constexpr float kAlignShare = 0.1f;
const char* const kPushSound = "tuixiangzi";

int StateOf(const PlayerBehaviour* pb) { return pb && pb->FSM ? pb->FSM->CurrentStateId() : -1; }

orvane::indiegame::AnimationController* Anim(PlayerBehaviour* pb) { return pb ? pb->AnimStats.Get() : nullptr; }
}  // namespace

ColorBox_Control::ColorBox_Control() = default;

void ColorBox_Control::Trace(const std::string& what) const {
    if (ScenceInteractItem* item = ownerSII.Get()) TraceItem(*item, what);
}

// ------------------------------------------------------------------ Begin

void ColorBox_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    // A pooled box may come back with the flags of its last level.
    inAnimation = inAnimationEnd = isABtnHolding = isMergingBox = false;
    target_ub.Reset();
    inside_.Reset();
    hidden_.Reset();
    subscribed_ = aligned_ = soundOn_ = false;
    pushRoutine = {};

    const std::string tag = puzzles::Tag(item);
    // Without this collider OnCheckPosition ends at once, aligned_ stays false and BeginPush turns
    // every press away.
    boxCollider = GetComponent<engine::BoxCollider>();
    if (!boxCollider) engine::Log::Warning(tag + ": no box collider on the item; the box cannot be pushed");
    const auto& data = item->InnerData();
    id = data->simpleData;

    engine::Renderer* r = nullptr;
    lineMat_ = puzzles::MaterialOf(GetTransform(), "S03_Box01_Line", &r);
    lineMesh = r;
    if (!lineMat_) engine::Log::Warning(tag + ": the template has no \"S03_Box01_Line\" renderer");
    const int lineFlag = puzzles::ParseInt(data->simpleData2).value_or(0);
    SetLineValue(lineFlag != 0 ? 100.f : 0.f);

    colorMat_ = puzzles::MaterialOf(GetTransform(), "S03_Box01", &r);
    colorMesh = r;
    // The template's own opacity makes the box translucent whatever its
    // colour's alpha (read once: later Begins see the colour set before).
    if (colorMat_ && !opacityRead_) {
        // With opacity 0.5 and a colour alpha of 0.2 the material ends up at 0.1. Taking that as
        // the opacity on the next Begin would give 0.02, and the box would fade with each reuse.
        opacity_ = colorMat_->GetMainColor().a;
        opacityRead_ = true;
    }
    // Must come before the next MaterialOf call, which reuses r for the glow's renderer.
    solid_ = r ? r->Owner()->GetComponent<engine::BoxCollider>() : nullptr;
    if (!colorMat_) engine::Log::Warning(tag + ": the template has no \"S03_Box01\" renderer");
    lightMat_ = puzzles::MaterialOf(GetTransform(), "S03_Box01_Light", &r);
    colorRenderLight = r;

    color = engine::Color32(0, 0, 0, 255);
    const std::vector<std::string> parts = puzzles::SplitCommas(data->simpleData3);
    if (parts.size() < 4) {
        // Keep the default colour and finish setting the box up.
        engine::Log::Error(tag + ": simpleData3 \"" + data->simpleData3 +
                           "\" is not a colour r,g,b,a; the box stays white");
        color = engine::Color32(255, 255, 255, 255);
    } else {
        uint8_t* channels[4] = {&color.r, &color.g, &color.b, &color.a};
        // The range is tested before the cast because a plain cast would wrap: 300 would turn into
        // 44 instead of 0. Parts after the fourth are ignored.
        for (int i = 0; i < 4; ++i) {
            std::optional<int> v = puzzles::ParseInt(parts[static_cast<size_t>(i)]);
            *channels[i] = v && *v >= 0 && *v <= 255 ? static_cast<uint8_t>(*v) : 0;
        }
    }
    SetColor(color);
    // The colour-blind aid's stripes on the faces (shown while the option is on).
    if (auto* pattern = ColorBoxPattern::Attach(Owner(), colorMesh ? colorMesh->GetTransform() : nullptr))
        pattern->SetColor(color);
    // Needs the colour set above, since ChangeMode derives hideFlag from it. inside_ is empty
    // here, so no unit effects are applied yet.
    ChangeMode(lineFlag != 0 ? BoxMode::Line : BoxMode::NoLine);
    floatText = pellum::common::Helper::FindChildByName(GetTransform(), "AButton");
    Owner()->SetLayerRecursively(pellum::common::LayerDefine_C::Default);
}

void ColorBox_Control::End() {
    SIIControlBase::End();
    curTween_text.Kill();
    curTween_move.Kill();
    if (engine::Transform* hint = floatText.Get()) hint->Owner()->SetActive(false);
    if (soundOn_) puzzles::StopEffect(kPushSound);
    soundOn_ = false;
    // A level left mid-merge must not leave the game paused.
    if (isMergingBox) engine::Time::SetTimeScale(1);
    // Works from target_ub and hidden_, so both must still be set here. It takes the button
    // handlers off the player and unhides a hidden unit, which would otherwise outlast the level.
    UndoInside();
    inside_.Reset();
    StopAllRoutines();
    // The controller exists only for a push. A level left mid-push never reaches OnPushOff, which
    // normally removes it.
    if (moveControl) engine::SceneObject::DestroyImmediate(moveControl.Get());
}

// ------------------------------------------------------------------ modes

void ColorBox_Control::ChangeMode(BoxMode newMode) {
    const bool someoneInside = static_cast<bool>(inside_);
    // The old mode's effects go before the new ones come. ApplyInside reads mode and hideFlag, so
    // it has to wait until both are updated below.
    if (someoneInside) UndoInside();
    if (solid_) solid_->SetEnabled(newMode == BoxMode::Line);
    mode = newMode;
    const GameSetting& s = GameSetting::Instance();
    if (mode == BoxMode::NoLine) {
        // All three channels must reach their limits and alpha plays no part: with limits of 200,
        // the colour 255,255,0 does not hide. The flag is worked out only here, so a colour set
        // later counts from the next mode change.
        hideFlag = static_cast<float>(color.r) >= s.colorBoxHide_R && static_cast<float>(color.g) >= s.colorBoxHide_G &&
                   static_cast<float>(color.b) >= s.colorBoxHide_B;
        Owner()->SetLayerRecursively(pellum::common::LayerDefine_C::ScenceInteract);
    } else {
        hideFlag = false;
        Owner()->SetLayerRecursively(pellum::common::LayerDefine_C::Default);
    }
    if (someoneInside) ApplyInside();
    Trace(mode == BoxMode::Line ? "Line" : "NoLine");
}

// Takes percent while the material wants a fraction, so 25 is stored as 0.25. The material is the
// only place the border value is kept, and GetLineValue reads it back from there.
void ColorBox_Control::SetLineValue(float v) {
    if (lineMat_) lineMat_->SetFloat("_Line", v / 100.f);
}

float ColorBox_Control::GetLineValue() const { return lineMat_ ? lineMat_->GetFloat("_Line") * 100.f : 0.f; }

// The color field keeps the plain bytes, and only the main material's alpha is scaled by the
// opacity. Merging therefore adds unscaled values, and the glow gets the unscaled alpha.
void ColorBox_Control::SetColor(engine::Color32 c) {
    color = c;
    const engine::Color f = puzzles::ToColor(c);
    if (colorMat_) colorMat_->SetMainColor({f.r, f.g, f.b, f.a * opacity_});
    if (lightMat_) lightMat_->SetColor("_TintColor", f);
}

engine::Color32 ColorBox_Control::MergeColor(engine::Color32 a, engine::Color32 b) {
    auto add = [](uint8_t x, uint8_t y) {
        // Adding as floats avoids byte overflow: 200 and 100 give about 1.18, clamped to 1 and
        // stored as 255. For 100 and 50 the rounding makes sure the result is 150 and not 149
        // after a small float error.
        float f = std::clamp(x / 255.f + y / 255.f, 0.f, 1.f);
        return static_cast<uint8_t>(std::lround(f * 255.f));
    };
    return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b), add(a.a, b.a)};
}

void ColorBox_Control::Switch() {
    // A new switch replaces a blend still running; it starts from where the
    // border is now.
    if (blendRoutine_) StopRoutine(blendRoutine_);
    engine::Ref<ColorBox_Control> self = this;
    // Any border other than 0 counts as drawn. The mode changes only in the callback, so the box
    // stays solid until the border is gone, and stays walk-through until the border is complete.
    if (GetLineValue() != 0)
        blendRoutine_ = StartRoutine(OnBlendShape(100, 0, [self] {
            if (self) self->ChangeMode(BoxMode::NoLine);
        }));
    else
        blendRoutine_ = StartRoutine(OnBlendShape(0, 100, [self] {
            if (self) self->ChangeMode(BoxMode::Line);
        }));
}

// Animates the border only; the mode stays as it is unless the callback changes it.
void ColorBox_Control::ShowBorder(std::function<void()> callBack) {
    blendRoutine_ = StartRoutine(OnBlendShape(0, 100, std::move(callBack)));
}

void ColorBox_Control::HideBorder(std::function<void()> callBack) {
    blendRoutine_ = StartRoutine(OnBlendShape(100, 0, std::move(callBack)));
}

// Blends linearly over animTime seconds: from 0 to 100 in 2 s, the value is 25 after 0.5 s. It
// counts unscaled time, so it keeps going while a merge holds the time scale at 0. Equal start and
// end values run the callback at once without touching the border.
engine::Routine ColorBox_Control::OnBlendShape(float fromV, float toV, std::function<void()> callBack) {
    float t = 0, value = fromV;
    while (true) {
        // The exact comparison is sound for blends between 0 and 100, because t is clamped to 1
        // and the last step then yields toV itself. The end value is on screen for a frame before
        // the callback runs.
        if (value == toV) {
            // Cleared before the callback, so that a blend started inside it does not lose its
            // handle.
            blendRoutine_ = {};
            if (callBack) callBack();
            co_return;
        }
        t += engine::Time::UnscaledDeltaTime() / animTime;
        value = fromV + (toV - fromV) * std::clamp(t, 0.f, 1.f);
        SetLineValue(value);
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- trigger

void ColorBox_Control::TriggerIn(UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    if (!ub) return;
    // Only one unit is tracked. A second one entering takes over, and the effects on the first are
    // undone so they are not left behind.
    if (inside_ && inside_.Get() != ub) UndoInside();
    inside_ = ub;
    ApplyInside();
}

void ColorBox_Control::TriggerOut(UnitBehaviour* ub) {
    SIIControlBase::TriggerOut(ub);
    // The exit of a unit that has already been replaced must not undo the effects on the current
    // one.
    if (!ub || inside_.Get() != ub) return;
    UndoInside();
    inside_.Reset();
}

void ColorBox_Control::ApplyInside() {
    UnitBehaviour* ub = inside_.Get();
    if (!ub) return;
    if (mode == BoxMode::Line) {
        // Only a player can push. For any other unit target_ub stays empty and the check started
        // below ends at once.
        auto* pb = dynamic_cast<PlayerBehaviour*>(ub);
        target_ub = pb;
        // A repeated TriggerIn for the same player must not add the handlers twice, or one press
        // would call BeginPush twice.
        if (pb && !subscribed_) {
            pb->OnABtnDown += {this, &ColorBox_Control::BeginPush};
            pb->OnABtnUp += {this, &ColorBox_Control::EndPush};
            subscribed_ = true;
        }
        // No check may run during a push or merge, as it would move pushPos and toggle the button.
        // OnPushOff starts it again.
        if (!inAnimation && !inAnimationEnd && !isMergingBox) StartCheck();
    } else if (hideFlag && !hidden_) {
        UnitHide::Hide(ub, UnitHide::Kind::Layer);
        // Remembers who was hidden, so UndoInside can unhide that unit even after the mode or
        // hideFlag has changed.
        hidden_ = ub;
        Trace("hid");
    }
}

// Goes by what was recorded as applied, not by the current mode, so it is right on either side of
// a mode change and does little when nothing was applied.
void ColorBox_Control::UndoInside() {
    if (subscribed_) {
        if (auto* pb = target_ub.Get()) {
            pb->OnABtnDown -= {this, &ColorBox_Control::BeginPush};
            pb->OnABtnUp -= {this, &ColorBox_Control::EndPush};
        }
        subscribed_ = false;
        puzzles::HideAButton(true);
        SetFloatAVisible(false);
        // Steered out of the volume mid-push: the release will never come.
        if (isABtnHolding && (inAnimation || pushRoutine)) isABtnHolding = false;
    }
    // An empty target_ub also tells OnPushOff not to start the alignment check again. A push still
    // running keeps its own reference to the player and can give control back.
    target_ub.Reset();
    aligned_ = false;
    if (checkRoutine_) StopRoutine(checkRoutine_);
    checkRoutine_ = {};
    if (UnitBehaviour* hidden = hidden_.Get()) {
        UnitHide::Unhide(hidden, UnitHide::Kind::Layer);
        Trace("unhid");
    }
    hidden_.Reset();
}

void ColorBox_Control::Update() {
    PlayerBehaviour* pb = target_ub.Get();
    if (pb && StateOf(pb) == PlayerState::Dead) {
        StopPushRoutines();
        if (soundOn_) puzzles::StopEffect(kPushSound);
        soundOn_ = false;
        target_ub.Reset();
    }
}

// --------------------------------------------------------------- alignment

char ColorBox_Control::PushAxis(engine::Vector3 p, engine::Vector3 s) {
    // For size 2 by 2, a player at x 0.1, z -1.2 gives 'z', one at x 1.2, z 0.1 gives 'x', and one
    // near a corner at x 1, z 1 gives 0. The point must be in local space, because the size is.
    if (std::fabs(p.x) < kAlignShare * s.x) return 'z';
    if (std::fabs(p.z) < kAlignShare * s.z) return 'x';
    return 0;
}

void ColorBox_Control::StartCheck() {
    // Replaces a running check, so two never drive the button at the same time.
    if (checkRoutine_) StopRoutine(checkRoutine_);
    checkRoutine_ = StartRoutine(OnCheckPosition(), "OnCheckPosition");
}

void ColorBox_Control::StopPushRoutines() {
    if (checkRoutine_) StopRoutine(checkRoutine_);
    if (pushRoutine) StopRoutine(pushRoutine);
    if (pushOffRoutine_) StopRoutine(pushOffRoutine_);
    checkRoutine_ = {};
    pushOffRoutine_ = {};
}

engine::Routine ColorBox_Control::OnCheckPosition() {
    while (target_ub && boxCollider) {
        engine::Vector3 p = GetTransform()->InverseTransformPoint(target_ub->GetTransform()->Position());
        const char axis = PushAxis(p, boxCollider->size);
        if (axis == 0) {
            aligned_ = false;
            puzzles::HideAButton(true);
            SetFloatAVisible(false);
        } else {
            aligned_ = true;
            puzzles::HideAButton(false);
            SetFloatAVisible(true);
            // Drops the sideways offset: a player at x 0.15, z -1.3 gives a point at x 0, z -1.3.
            // The line from pushPos to the box's centre then runs straight through the face, and
            // BeginPush turns her along it.
            if (axis == 'z') p.x = 0;
            else p.z = 0;
            pushPos = GetTransform()->TransformPoint(p);
        }
        co_await engine::NextFrame();
    }
    aligned_ = false;
    checkRoutine_ = {};
}

void ColorBox_Control::SetFloatAVisible(bool b) {
    engine::Transform* hint = floatText.Get();
    if (!hint) return;
    // The previous bob has to end first, or two tweens would move the hint together.
    curTween_text.Kill();
    hint->Owner()->SetActive(b);
    puzzles::FaceHint(hint);
    if (b) curTween_text = puzzles::BobHint(hint);
}

// -------------------------------------------------------------------- push

void ColorBox_Control::BeginPush() {
    // Set before the guards on purpose: letting go and pressing again during the start clip leaves
    // the flag true, and OnPush carries on with the push.
    isABtnHolding = true;
    if (inAnimation || inAnimationEnd || isMergingBox) return;
    PlayerBehaviour* pb = target_ub.Get();
    // Only while the A button shows: elsewhere pushPos is stale.
    if (!pb || !aligned_) return;
    // Points from the player's side to the box's centre. With the box at the origin and pushPos at
    // x -1.3, the direction is +x and the yaw below comes out as 90 degrees. The length test keeps
    // a zero vector from being normalized.
    engine::Vector3 d = GetTransform()->Position() - pushPos;
    d.y = 0;
    if (d.Magnitude() > 1e-5f) {
        d = d.Normalized();
        const float yaw = std::atan2(d.x, d.z) * 180.f / 3.14159265f;
        if (auto* pawn = pb->PawnContorl()) pawn->SetRotation(yaw);
        else pb->GetTransform()->SetForward(d);
    }
    // Also ends the alignment check, so pushPos and the button are left alone during the push.
    StopPushRoutines();
    pushRoutine = StartRoutine(OnPush(pb), "OnPush");
    // Shrunk to nothing instead of deactivated; OnPushOff sets the scale back to 1.
    if (engine::Transform* hint = floatText.Get()) hint->SetLocalScale({0, 0, 0});
}

void ColorBox_Control::EndPush() {
    isABtnHolding = false;
    // Once OnPush has set inAnimation, clearing the flag above is enough: its loop ends and it
    // runs OnPushOff itself. This branch serves a push routine that has a handle but is not yet
    // marked as in animation.
    if (!inAnimation && !inAnimationEnd && !isMergingBox && pushRoutine) {
        StopPushRoutines();
        pushOffRoutine_ = StartRoutine(OnPushOff(target_ub), "OnPushOff");
    }
}

bool ColorBox_Control::InPushCone(float joystickYaw, engine::Vector3 movDir) {
    engine::Vector3 stick = engine::Quaternion::Euler(0, joystickYaw, 0) * engine::Vector3::Forward();
    movDir.y = 0;
    // The angle has no sign, so the cone reaches to both sides: with movDir at yaw 0, a stick at
    // 20 or -20 pushes and one at 45 does not.
    return engine::Vector3::Angle(stick, movDir) < kPushCone;
}

// The player is held by a Ref and tested again after each wait, since she may be destroyed in
// between.
engine::Routine ColorBox_Control::OnPush(engine::Ref<PlayerBehaviour> ub) {
    engine::Log::Info("OnPush");
    Trace("push");
    inAnimation = true;
    if (!ub) co_return;
    if (auto* pawn = ub->PawnContorl()) pawn->SetEnableRotation(false);
    if (auto* anim = Anim(ub.Get())) {
        // Has to be matched by the RemoveIgnore in OnPushOff, as does the rotation lock above by
        // its release there.
        anim->AddIgnore({"Run", "Go"});
        anim->CrossAnimation("PushStart", engine::WrapMode::Once, 0, 0.5f, 1);
    }
    co_await engine::WaitForSeconds(kPushStartTime);
    if (!ub) co_return;
    if (auto* anim = Anim(ub.Get())) anim->CrossAnimation("PushCycle", engine::WrapMode::Loop, 0, 0.5f, 1);
    // Read once, after BeginPush has turned her to the box, so the whole push follows one straight
    // line whatever the stick does.
    engine::Vector3 movDir = ub->GetTransform()->Forward();
    movDir.y = 0;
    if (!moveControl) {
        moveControl = GetComponent<engine::CharacterController>();
        if (!moveControl) {
            auto* cc = Owner()->AddComponent<engine::CharacterController>();
            cc->height = 2;
            cc->radius = 0.8f;
            cc->center = {0, 1, 0};
            moveControl = cc;
        }
    }
    // Collected once per push and kept as Refs, because boxes may go away over the frames that
    // follow. A box that turns NoLine later becomes a target only with the next push.
    const std::vector<ColorBox_Control*> found = GetNearbyNoLineBoxes();
    std::vector<engine::Ref<ColorBox_Control>> candidates(found.begin(), found.end());
    const GameSetting& s = GameSetting::Instance();
    while (isABtnHolding && ub) {
        auto* anim = Anim(ub.Get());
        if (StateOf(ub.Get()) == PlayerState::Move) {
            puzzles::PlayEffectLoop(kPushSound);
            soundOn_ = true;
            // The value of Pitch() is used as a yaw about the y axis; without a move parameter it
            // is 0.
            const float yaw = ub->curMoveParam ? ub->curMoveParam->Pitch() : 0.f;
            engine::Vector3 stick = engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3::Forward();
            engine::Log::Info("OnPush angle:" + std::to_string(engine::Vector3::Angle(stick, movDir)));
            if (InPushCone(yaw, movDir)) {
                if (moveControl) moveControl->SimpleMove(movDir * s.colorBoxMoveSpeed);
                if (anim) anim->CrossAnimation("PushCycle", engine::WrapMode::Loop, 0, 0.5f, 1);
            } else if (anim) {
                anim->Freeze("PushCycle");
            }
        } else {
            if (soundOn_) puzzles::StopEffect(kPushSound);
            soundOn_ = false;
            if (anim) anim->Freeze("PushCycle");
        }
        // Tested even when she stands still. The first box in range wins, not the nearest, and the
        // distance is measured between centres, height included.
        for (const auto& candidate : candidates) {
            ColorBox_Control* c = candidate.Get();
            if (!c || c == this || !c->Owner()->ActiveInHierarchy()) continue;
            const float dist = (c->GetTransform()->Position() - GetTransform()->Position()).Magnitude();
            if (dist < s.colorBoxMergeDistance) {
                co_await OnMerging(ub, candidate);
                // Skips the clean-up below the loop, because MergeDone clears inAnimation and
                // pushRoutine once the merge is over.
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    co_await OnPushOff(ub);
    inAnimation = false;
    pushRoutine = {};
}

engine::Routine ColorBox_Control::OnPushOff(engine::Ref<PlayerBehaviour> ub) {
    // Lets only one push off run at a time; inAnimationEnd is set before the first wait.
    if (inAnimationEnd) co_return;
    engine::Log::Info("OnPushOff");
    Trace("push off");
    puzzles::StopEffect(kPushSound);
    soundOn_ = false;
    if (moveControl) engine::SceneObject::DestroyImmediate(moveControl.Get());
    moveControl.Reset();
    inAnimationEnd = true;
    if (ub) {
        // Control stays off through the end clip and comes back a frame after the idle clip
        // starts.
        ub->enableControl = false;
        if (auto* anim = Anim(ub.Get())) {
            anim->StopAll();
            anim->CrossAnimation("PushEnd", engine::WrapMode::Once, 0, 0.5f, 2);
        }
    }
    co_await engine::WaitForSeconds(kPushEndTime);
    if (ub) {
        if (auto* anim = Anim(ub.Get())) {
            anim->CrossAnimation("Idel", engine::WrapMode::Loop, 0, 0.5f, 1);
            anim->RemoveIgnore({"Run", "Go"});
        }
    }
    co_await engine::NextFrame();
    if (ub) {
        ub->enableControl = true;
        if (auto* pawn = ub->PawnContorl()) pawn->SetEnableRotation(true);
    }
    if (engine::Transform* hint = floatText.Get()) hint->SetLocalScale({1, 1, 1});
    inAnimationEnd = false;
    pushOffRoutine_ = {};
    // Back to waiting for her next push, if she is still at the box.
    if (target_ub) StartCheck();
}

// ------------------------------------------------------------------- merge

std::vector<ColorBox_Control*> ColorBox_Control::GetNearbyNoLineBoxes() const {
    std::vector<ColorBox_Control*> out;
    auto* manager = ScenceInteractObjectManager::Instance();
    if (!manager) return out;
    for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::ColorBox})) {
        auto* box = item->GetComponent<ColorBox_Control>();
        if (box && box->mode == BoxMode::NoLine && box->Owner()->ActiveInHierarchy()) out.push_back(box);
    }
    return out;
}

// Returns all box switches, near or far, since any of them may hold the id of an absorbed box.
std::vector<ColorBoxSwitch_Control*> ColorBox_Control::GetNearbyBoxSwitches() const {
    std::vector<ColorBoxSwitch_Control*> out;
    auto* manager = ScenceInteractObjectManager::Instance();
    if (!manager) return out;
    for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::ColorBoxSwitch}))
        if (auto* sw = item->GetComponent<ColorBoxSwitch_Control>()) out.push_back(sw);
    return out;
}

engine::Routine ColorBox_Control::OnMerging(engine::Ref<PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox) {
    engine::Log::Info("OnMerging: true");
    // Set before the push off, so button presses and releases start nothing new while it waits.
    isMergingBox = true;
    co_await OnPushOff(ub);
    if (ub) {
        // OnPushOff has just given control back, so it is taken away again until MergeDone.
        ub->enableControl = false;
        if (auto* pawn = ub->PawnContorl()) pawn->SetEnableRotation(false);
    }
    co_await OnMergeBox(ub, targetBox);
}

engine::Routine ColorBox_Control::OnMergeBox(engine::Ref<PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox) {
    engine::Log::Info("OnMergeBox");
    if (!targetBox) {
        // The other box went away during the push off: nothing to merge.
        MergeDone(ub, targetBox);
        co_return;
    }
    // From here on, time runs again only through MergeDone or End.
    engine::Time::SetTimeScale(0);
    // The game stands still from here until "merged".
    Trace("merging " + puzzles::Tag(targetBox->ownerSII.Get()));
    engine::Ref<ColorBox_Control> self = this;
    // SetUpdate(true) lets the tween run on real time; at time scale 0 it would otherwise never
    // move. The third argument is a speed, so a distance of 1.5 at speed 3 takes 0.5 s. The
    // routine itself ends after a frame, and the tween's completion carries the merge on.
    curTween_move = engine::Tweens::Move(GetTransform(), targetBox->GetTransform()->Position(),
                                         GameSetting::Instance().colorBoxMergeSpeed)
                        .SetSpeedBased()
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(true)
                        .OnComplete([self, ub, targetBox] {
                            if (self) self->MergeDone(ub, targetBox);
                        });
    co_await engine::NextFrame();
}

// Ends a merge in both cases. If the other box is gone, only the clean-up runs: time, control and
// flags are restored, and colour and switches stay as they were.
void ColorBox_Control::MergeDone(engine::Ref<PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox) {
    if (ColorBox_Control* other = targetBox.Get()) {
        SetColor(MergeColor(color, other->color));
        Trace("colour " + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
              "," + std::to_string(color.a));
        for (ColorBoxSwitch_Control* sw : GetNearbyBoxSwitches()) {
            auto& ids = sw->switchIds;
            auto it = std::find(ids.begin(), ids.end(), other->id);
            if (it == ids.end()) continue;
            // With other id 5 and own id 1, a list of 2,5 becomes 2,1, and a list of 1,5 becomes
            // just 1. Without the duplicate test the switch would hold this box twice.
            ids.erase(it);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        Trace("merged " + puzzles::Tag(other->ownerSII.Get()));
    }
    engine::Time::SetTimeScale(1);
    if (ub) {
        ub->enableControl = true;
        if (auto* pawn = ub->PawnContorl()) pawn->SetEnableRotation(true);
    }
    isMergingBox = false;
    inAnimation = false;
    pushRoutine = {};
    engine::Log::Info("OnMerging: false");
    // Deactivating it tells a unit inside that she left (the physics sends
    // the exit at once), so it never keeps her hidden.
    if (ColorBox_Control* other = targetBox.Get()) other->Owner()->SetActive(false);
}

}  // namespace pellum::levelmaker
