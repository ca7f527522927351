/*
 * Runs the area-attack enemy: it searches, switches to AttackTarget when a chased target comes
 * close enough, and returns to searching afterwards. The attack routine borrows a ring effect from
 * the pool, plays its wind-up, then checks distances each frame of the blast, killing chasing
 * enemies and freezing the girl. The effect arrives through a callback, so attackSerial_ ties each
 * request to its attack. End and ResumeOther both cancel the gentle wait and release the effect,
 * as either may cut an attack short.
 */
#include "controls/enemies/Enemy_Aoe_Control.h"

#include "controls/enemies/EnemyGentleCatch.h"
#include "controls/enemies/EnemyLog.h"
#include "controls/enemies/Enemy_Control.h"

#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "controls/points/EndPoint_Control.h"

#include "assets/AudioAssetManager.h"
#include "assets/EffectAssetManager.h"
#include "assets/SoundType.h"
#include "characters/PlayerState.h"
#include "characters/PlayerStates.h"
#include "characters/UnitBehaviour.h"
#include "game/GameSetting.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerState;
using orvane::indiegame::UnitBehaviour;

float Enemy_Aoe_Control::RunSpeed() const { return GameSetting::Instance().aoeEnemyRunSpeed; }
float Enemy_Aoe_Control::WalkSpeed() const { return GameSetting::Instance().aoeEnemyWalkSpeed; }
float Enemy_Aoe_Control::TurnSpeed() const { return GameSetting::Instance().aoeEnemyTurnSpeed; }
float Enemy_Aoe_Control::EyeRange() const { return GameSetting::Instance().aoeEnemyEyeRange; }

void Enemy_Aoe_Control::RegisterOwnRoutines() {
    RegisterRoutine("AttackTarget", [this](const std::any& a) { return AttackTarget(TargetOf(a)); });
}

void Enemy_Aoe_Control::Begin(ScenceInteractItem* item) {
    BeginChaser(item);
    ChangeState(AoeEnemyState::Searching, nullptr);
}

void Enemy_Aoe_Control::End() {
    // The gentle wait lives on a component of its own, so ending this controller's routines would
    // not stop it or restore the girl's renderers.
    CancelGentle();
    SIIControlBase::End();
    EndChaser();
    ReleaseEffect();
}

void Enemy_Aoe_Control::ResumeOther() {
    // An attack that froze the girl ends without changing state, so the enemy is still in
    // AttackTarget here and has to be sent back to searching.
    if (state != AoeEnemyState::AttackTarget) return;
    CancelGentle();
    ReleaseEffect();
    ChangeState(AoeEnemyState::Searching, nullptr);
}

void Enemy_Aoe_Control::CancelGentle() {
    if (auto* gentle = Owner()->GetComponent<EnemyGentleCatch>()) gentle->Cancel();
}

void Enemy_Aoe_Control::ReleaseEffect() {
    // Raising the serial disowns a request still under way. If an attack asked under serial 5, the
    // serial is now 6, and an effect that comes later is returned to the pool by the callback.
    ++attackSerial_;
    if (EnemyAoeEffectCtr* e = aoeEffectCtr.Get()) e->StopEffect();
    aoeEffectCtr.Reset();
}

bool Enemy_Aoe_Control::OnSeenWhileChasing(engine::Transform* seen) {
    const float d = engine::Vector3::Distance(GetTransform()->Position(), seen->Position());
    // The attack starts strictly inside the distance; at exactly that distance the method answers
    // false and leaves the state alone.
    if (d >= GameSetting::Instance().aoeEnemyAttackDistance) return false;
    ChangeState(AoeEnemyState::AttackTarget, seen);
    return true;
}

std::vector<Enemy_Control*> Enemy_Aoe_Control::GetEnemysNearby() const {
    std::vector<Enemy_Control*> out;
    auto* manager = ScenceInteractObjectManager::Instance();
    if (!manager) return out;
    for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::Enemy, InteractItemType::Enemy_Invisible}))
        if (auto* e = item->Owner()->GetComponent<Enemy_Control>()) out.push_back(e);
    return out;
}

engine::Routine Enemy_Aoe_Control::AttackTarget(engine::Ref<engine::Transform> target) {
    DestroyMotion();
    HoldAgent();
    engine::Transform* girl = target.Get();
    engine::Ref<UnitBehaviour> ub = girl ? girl->Owner()->GetComponent<UnitBehaviour>() : nullptr;
    const GameSetting& s = GameSetting::Instance();

    // A new attack: an effect still held from an earlier one goes back first.
    ReleaseEffect();
    // Taken after ReleaseEffect, which has just raised the serial; taken earlier, it would never
    // match and the callback would refuse this attack's own effect.
    const uint64_t serial = attackSerial_;
    engine::Ref<Enemy_Aoe_Control> self = this;
    if (auto* pool = orvane::indiegame::EffectAssetManager::Instance()) {
        pool->CreateEffect(kEffectName, GetTransform(), [self, serial](engine::SceneObject* obj) {
            if (!obj) return;
            auto* pool = orvane::indiegame::EffectAssetManager::Instance();
            // The callback may run after the enemy was destroyed, so self is tested before
            // anything is read through it. The remaining tests refuse an effect whose attack has
            // ended, been replaced or been switched off.
            if (!self || self->attackSerial_ != serial || self->state != AoeEnemyState::AttackTarget ||
                !self->Owner()->ActiveInHierarchy()) {
                if (pool) pool->DestroyEffect(obj);  // too late: this attack is over
                return;
            }
            auto* ctr = obj->GetComponent<EnemyAoeEffectCtr>();
            // An effect that already carries the controller keeps it, so reuse does not add a
            // second one.
            if (!ctr) ctr = obj->AddComponent<EnemyAoeEffectCtr>();
            ctr->Init(self->GetTransform()->Position());
            self->aoeEffectCtr = ctr;
        });
    }
    // Unscaled time lets this limit run out even while game time is slowed or stopped.
    const double asked = engine::Time::UnscaledTime();
    while (!aoeEffectCtr) {
        // Giving up does not withdraw the request: the serial is unchanged, so a ring that comes
        // later in this attack is still taken. That is why each later step asks aoeEffectCtr again
        // instead of keeping a pointer.
        if (engine::Time::UnscaledTime() - asked > kEffectWaitSeconds) {
            engine::Log::Warning(enemies::EnemyName(this) + ": no \"" + kEffectName +
                                 "\" effect came; the attack goes on without its ring");
            break;
        }
        co_await engine::NextFrame();
    }

    Cross("FW_Action01", false);
    co_await engine::WaitForSeconds(kAction01Seconds);

    Cross("FW_Action02");
    // The ring's animation is given the same duration as the wait below, so both cover the same
    // stretch of the wind-up.
    if (EnemyAoeEffectCtr* e = aoeEffectCtr.Get()) e->RangeDownAnim(s.aoeEnemyAttackBeforeTime);
    if (auto* audio = orvane::indiegame::AudioAssetManager::Instance())
        audio->Play(orvane::indiegame::SoundType::GetEffect(kSound), false, 0);
    co_await engine::WaitForSeconds(s.aoeEnemyAttackBeforeTime);

    Cross("FW_Action03", false);
    co_await engine::WaitForSeconds(kAction03Seconds);

    Cross("FW_Action04");
    if (EnemyAoeEffectCtr* e = aoeEffectCtr.Get()) {
        e->PlayEffect();
        e->RangeUpAnim(s.aoeEnemyAttackEffectTime);
    }
    float t = 0;
    const std::vector<Enemy_Control*> list = GetEnemysNearby();
    // The list is taken once, as the blast begins, and held as weak references, since an enemy may
    // be destroyed between frames. Distances are still measured each frame, so a listed enemy that
    // walks in later is hit too.
    std::vector<engine::Ref<Enemy_Control>> chasers(list.begin(), list.end());
    // With the gentle catch, the blast's touch first waits while she
    // flashes; the blast lasts until that wait has been decided.
    EnemyGentleCatch* gentle = nullptr;
    // Shared with the callback, so the flag stays valid even if this routine is gone when the wait
    // ends.
    auto waited = std::make_shared<bool>(false);
    // Past the attack time the loop goes on only for an undecided gentle wait. Suppose the blast
    // has 0.2 seconds left when a 0.5 second wait begins: the loop runs about 0.3 seconds longer.
    // The finished wait sets the flag, which allows one more pass to check her reach.
    while (t < s.aoeEnemyAttackTime || *waited || (gentle && gentle->Armed())) {
        // Once she has reached the end point the attack can no longer hurt her.
        if (EndPoint_Control::IsClear()) break;
        const engine::Vector3 here = GetTransform()->Position();
        // The extra time granted by a gentle wait does not prolong the danger to other enemies.
        if (t < s.aoeEnemyAttackTime) {
            for (const engine::Ref<Enemy_Control>& e : chasers) {
                Enemy_Control* enemy = e.Get();
                if (!enemy || !enemy->Owner()->ActiveInHierarchy()) continue;
                if (engine::Vector3::Distance(enemy->GetTransform()->Position(), here) < s.aoeEnemyDamageRange)
                    enemy->ChangeState(ChaseEnemyState::Die, nullptr);
            }
        }
        if (UnitBehaviour* u = ub.Get()) {
            const bool inReach = engine::Vector3::Distance(u->GetTransform()->Position(), here) < s.aoeEnemyDamageRange;
            // She is caught at once when the aid is off, or after a completed wait if she is still
            // in reach. If she is already dead or dying, the attack ends without switching her
            // state again.
            if (inReach && (*waited || IsDeadOrDying(u) || !EnemyGentleCatch::Wanted())) {
                if (gentle) gentle->Cancel();
                if (!IsDeadOrDying(u))
                    u->SwicthTo(PlayerState::Dead, std::any(orvane::indiegame::P_DeadState::DeadType::Freeze));
                // Leaves without ReleaseEffect or a new state, so the effect stays held until
                // ResumeOther, End or the next attack releases it.
                co_return;
            }
            if (inReach && !*waited) {
                if (!gentle) gentle = Owner()->GetComponent<EnemyGentleCatch>();
                if (!gentle) gentle = Owner()->AddComponent<EnemyGentleCatch>();
                // Stepping out clears the flag and cancels the wait, so coming back while the
                // blast lasts starts a full new wait.
                if (!gentle->Armed()) gentle->Arm(u, [waited] { *waited = true; });
            } else if (!inReach) {
                // Out of the blast in time (or after the wait): saved.
                if (gentle) gentle->Cancel();
                *waited = false;
            }
        } else if (gentle) {
            // The girl's object is gone, so the wait is dropped; otherwise Armed() could hold the
            // loop open for nobody.
            gentle->Cancel();
        }
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // Needed when the loop was left through the end point check, where a wait may still be running
    // and her renderers may be blinked off.
    if (gentle) gentle->Cancel();

    // The effect goes back before the recovery pause, so the ring does not linger while the enemy
    // can no longer hurt anyone.
    ReleaseEffect();
    Cross("FW_ActionEase");
    co_await engine::WaitForSeconds(s.aoeEnemyAttackAfterTime);
    ChangeState(AoeEnemyState::Searching, nullptr);
}

}  // namespace pellum::levelmaker
