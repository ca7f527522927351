/*
 * Carries out the chasing enemy's meal and death on top of the chaser base. A touch reaches
 * TriggerIn and, directly or after the gentle-catch wait, asks for the EatTarget state. Die and
 * FinishDying share the fade fields: Die saves the looks and starts the tweens, and FinishDying
 * puts the looks back, whether the body tween completes or End cuts the fade short. The dying_
 * flag says that a restore is owed, so it has to be set before FinishDying is called.
 */
#include "controls/enemies/Enemy_Control.h"

#include "controls/enemies/EnemyGentleCatch.h"

#include "controls/enemies/EnemyLog.h"

#include "levelmaker/ScenceInteractItem.h"

#include "characters/PlayerState.h"
#include "characters/UnitBehaviour.h"
#include "framework/Helper.h"
#include "game/GameSetting.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerState;
using orvane::indiegame::UnitBehaviour;

namespace {

constexpr const char* kBody = "Xiaoguai_jichu";
// The space before Zui is part of the name that is looked up.
constexpr const char* kMouth = "Xiaoguai_jichu_ Zui";
constexpr const char* kEyes = "Xiaoguai_jichu_Eye";

// Own copies of the materials of every renderer at and under the named
// descendant (empty when there is none).
std::vector<std::shared_ptr<engine::Material>> PartMaterials(engine::Transform* root, const char* name) {
    std::vector<std::shared_ptr<engine::Material>> out;
    engine::Transform* part = pellum::common::Helper::FindChildByName(root, name);
    if (!part) return out;
    std::vector<engine::Renderer*> renderers;
    part->Owner()->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers)
        if (auto m = r->GetMaterial()) out.push_back(m);
    return out;
}

}  // namespace

float Enemy_Control::RunSpeed() const { return GameSetting::Instance().enemyRunSpeed; }
float Enemy_Control::WalkSpeed() const { return GameSetting::Instance().enemyWalkSpeed; }
float Enemy_Control::TurnSpeed() const { return GameSetting::Instance().enemyTurnSpeed; }
float Enemy_Control::EyeRange() const { return GameSetting::Instance().enemyEyeRange; }

void Enemy_Control::RegisterOwnRoutines() {
    RegisterRoutine("EatTarget", [this](const std::any& a) { return EatTarget(TargetOf(a)); });
    RegisterRoutine("Die", [this](const std::any&) { return Die(); });
}

void Enemy_Control::Begin(ScenceInteractItem* item) {
    BeginChaser(item);
    auto* colour = Owner()->GetComponent<EnemyColorCtr>();
    // An existing colour component is reused, so beginning again does not add a second one.
    if (!colour) colour = Owner()->AddComponent<EnemyColorCtr>();
    enemyColorControl = colour;
    // The colour is settled before any state is chosen: when InitColor returns false no search is
    // started.
    if (colour->InitColor(item->InnerData()->simpleData3)) ChangeState(ChaseEnemyState::Searching, nullptr);
}

void Enemy_Control::End() {
    // A pending catch is dropped first, so its callback cannot start a meal on an ended enemy.
    if (auto* gentle = Owner()->GetComponent<EnemyGentleCatch>()) gentle->Cancel();
    SIIControlBase::End();
    EndChaser();
    // A fade cut short is settled here; otherwise the materials would stay half transparent and
    // dying_ would stay set.
    if (dying_) FinishDying();
}

void Enemy_Control::TriggerIn(UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    if (!ub) return;
    // While the enemy is eating or dying no new wait is armed; the request goes straight to
    // ChangeState.
    if (!EnemyGentleCatch::Wanted() || IsFinal(state)) {
        ChangeState(ChaseEnemyState::EatTarget, ub->GetTransform());
        return;
    }
    auto* gentle = Owner()->GetComponent<EnemyGentleCatch>();
    if (!gentle) gentle = Owner()->AddComponent<EnemyGentleCatch>();
    // The callback runs later, when either object may be gone, so it holds Refs and tests both,
    // and also skips an enemy that has been switched off meanwhile.
    engine::Ref<Enemy_Control> self(this);
    engine::Ref<UnitBehaviour> her(ub);
    gentle->Arm(ub, [self, her] {
        if (self && her && self->IsActiveAndEnabled()) self->ChangeState(ChaseEnemyState::EatTarget, her->GetTransform());
    });
}

void Enemy_Control::TriggerOut(UnitBehaviour* ub) {
    SIIControlBase::TriggerOut(ub);
    if (auto* gentle = Owner()->GetComponent<EnemyGentleCatch>()) gentle->Cancel();
}

// Runs the meal as one sequence with waits in it. She can disappear during a wait, so target is
// tested again after waiting and before girl or ub is next used; a lost target ends the routine at
// that point.
engine::Routine Enemy_Control::EatTarget(engine::Ref<engine::Transform> target) {
    DestroyMotion();
    HoldAgent();
    engine::Transform* girl = target.Get();
    UnitBehaviour* ub = girl ? girl->Owner()->GetComponent<UnitBehaviour>() : nullptr;
    if (!ub) co_return;
    // A girl who is already dead skips the attack clips and the colour rise, so one death does not
    // count as a meal twice. Otherwise the two clips hold the enemy here for 0.867 + 0.433 = 1.3
    // seconds.
    if (!IsDeadOrDying(ub)) {
        ub->SwicthTo(PlayerState::Dead);
        co_await engine::NextFrame();
        if (!target) co_return;
        girl->SetForward(GetTransform()->Forward() * -1.f);
        if (EnemyColorCtr* colour = enemyColorControl.Get()) colour->ColorLevelUp(ownerSII ? ownerSII->InnerData()->simpleData3 : "");
        Cross("Attack01", false);
        co_await engine::WaitForSeconds(kAttack01Seconds);
        Cross("Attack03", false);
        co_await engine::WaitForSeconds(kAttack03Seconds);
        if (!target) co_return;
    }
    // The offset is in her local space, so her rotation and scale count. Unscaled at (2, 0, 5) and
    // facing +z, she gives (2, 0, 4.29); y is then replaced by the enemy's own height.
    engine::Vector3 point = girl->TransformPoint({0, 0, -kEatBehind});
    point.y = GetTransform()->Position().y;
    GetTransform()->SetForward(girl->Forward() * -1.f);
    co_await RunTo(point);
    Cross("Attack02");
    co_await engine::NextFrame();
    if (!target) co_return;
    if (auto* anim = ub->AnimStats.Get()) anim->CrossAnimation("DeadForaging", engine::WrapMode::Loop, 0, 0.5f, 1.f);
}

// Only starts the fade and returns; the tweens carry the death on, and the body tween's completion
// calls FinishDying.
engine::Routine Enemy_Control::Die() {
    DestroyMotion();
    HoldAgent();
    if (auto* anim = animController.Get()) anim->PauseAll(true);
    const float duration = GameSetting::Instance().enemyDieTime;
    engine::Transform* root = GetTransform();

    auto body = PartMaterials(root, kBody);
    if (body.empty()) {
        enemies::LogBadField(this, kBody, "the template has no body renderer to fade; the enemy vanishes at once");
        // FinishDying does nothing unless dying_ is set, so the flag is raised even though there
        // is no fade.
        dying_ = true;
        FinishDying();
        co_return;
    }
    dying_ = true;
    fadedTints_.clear();
    dieTweens_.clear();
    for (const char* part : {kMouth, kEyes}) {
        auto mats = PartMaterials(root, part);
        if (mats.empty()) enemies::LogBadField(this, part, "the template has no renderer to fade");
        for (auto& m : mats) {
            // The tint is saved before its tween starts, since the fade overwrites the alpha that
            // must come back.
            fadedTints_.push_back({m, m->GetColor("_TintColor")});
            dieTweens_.push_back(engine::Tweens::MaterialFade(m, "_TintColor", 0.f, duration).SetUpdate(true));
        }
    }
    // Only the first body material is faded and restored.
    fadedBody_ = body.front();
    // Remembers whether there is a value to put back; without the property FinishDying leaves the
    // body material alone.
    bodyHasAlpha_ = fadedBody_->HasProperty("_Alpha_Slider");
    bodyAlpha_ = bodyHasAlpha_ ? fadedBody_->GetFloat("_Alpha_Slider") : 0.f;
    engine::Ref<Enemy_Control> self = this;
    // This tween alone has a completion callback, and it has the same duration as the mouth and
    // eye fades.
    dieTweens_.push_back(engine::Tweens::MaterialFloat(fadedBody_, "_Alpha_Slider", 0.f, duration)
                             .SetUpdate(true)
                             .OnComplete([self] {
                                 if (self) self->FinishDying();
                             }));
    co_return;
}

void Enemy_Control::FinishDying() {
    if (!dying_) return;
    // Cleared first, so a later call, such as End after a completed fade, finds nothing left to
    // do.
    dying_ = false;
    // The tweens are stopped before the looks are restored, or a running one could write its faded
    // value over them again.
    for (engine::Tween& t : dieTweens_) t.Kill();
    dieTweens_.clear();
    for (const Faded& f : fadedTints_) f.material->SetColor("_TintColor", f.tint);
    fadedTints_.clear();
    if (fadedBody_ && bodyHasAlpha_) fadedBody_->SetFloat("_Alpha_Slider", bodyAlpha_);
    fadedBody_.reset();
    // Undoes the pause from Die, so the clips are not still frozen when the enemy is used again.
    if (auto* anim = animController.Get()) anim->PauseAll(false);
    Owner()->SetActive(false);
    GetTransform()->SetPosition({0, 0, 0});
}

}  // namespace pellum::levelmaker
