#pragma once
// Enemy_Aoe_Control (item type Enemy_Aoe, 12): the area-attack enemy. It
// searches, sees, hears and chases like the chasing enemy (EnemyChaser.h),
// with the aoeEnemy* tuning values, but touching it does nothing: once it
// sees the girl closer than aoeEnemyAttackDistance it stops and attacks the
// ground around it.
//
// AttackTarget(target):
//   1. motion gone, agent held;
//   2. the effect "Enemy_RangeAttack_Yuan" from the effect pool under the
//      enemy, Init at the enemy's position; the attack waits for it (at most
//      kEffectWaitSeconds of real time, then goes on without a ring);
//   3. "FW_Action01" once, 0.9 s;
//   4. "FW_Action02" loop, the ring shrinks over aoeEnemyAttackBeforeTime,
//      the sound "fanweigongji", wait aoeEnemyAttackBeforeTime;
//   5. "FW_Action03" once, 0.6 s;
//   6. "FW_Action04" loop, the blast plays, the ring grows back over
//      aoeEnemyAttackEffectTime; then each frame for aoeEnemyAttackTime:
//      every active chasing enemy of the level (types Enemy and
//      Enemy_Invisible) closer than aoeEnemyDamageRange is told to Die
//      (eating or dying ones ignore it); the girl closer than that dies
//      frozen (unless already dead) and the attack ends there, the enemy
//      staying in AttackTarget with the ring shown until End. With the
//      gentle-catch aid (EnemyGentleCatch.h) her first moment in range
//      only starts the half-second wait while she flashes; still in range
//      when it ends, she dies; out of range first, she is spared. The
//      blast lasts until the wait has been decided (chasers are struck
//      during aoeEnemyAttackTime only);
//   7. without a kill (or once the level is cleared): effect back to the
//      pool, "FW_ActionEase" loop, aoeEnemyAttackAfterTime, Searching.
// Distances are straight 3D distances between object positions. Hearing is
// ignored while attacking. End also returns a held effect to the pool; an
// effect delivered after its attack has ended goes straight back.
#include "controls/enemies/EnemyAoeEffectCtr.h"
#include "controls/enemies/EnemyChaser.h"
#include "controls/enemies/EnemyStates.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pellum::levelmaker {

class Enemy_Control;

class Enemy_Aoe_Control : public EnemyChaser<AoeEnemyState> {
public:
    static constexpr const char* kEffectName = "Enemy_RangeAttack_Yuan";
    static constexpr const char* kSound = "fanweigongji";
    static constexpr float kAction01Seconds = 0.9f;
    static constexpr float kAction03Seconds = 0.6f;
    static constexpr float kEffectWaitSeconds = 2.f;

    // The ring effect of the attack in progress.
    engine::Ref<EnemyAoeEffectCtr> aoeEffectCtr;

    void Begin(ScenceInteractItem* item) override;
    void End() override;

    engine::Routine AttackTarget(engine::Ref<engine::Transform> target);
    // The chasing enemies of the level (types Enemy and Enemy_Invisible).
    std::vector<Enemy_Control*> GetEnemysNearby() const;

    float RunSpeed() const override;
    float WalkSpeed() const override;
    float TurnSpeed() const override;
    float EyeRange() const override;

protected:
    bool HearingIgnored() const override { return state == AoeEnemyState::AttackTarget; }
    bool OnSeenWhileChasing(engine::Transform* seen) override;
    void RegisterOwnRoutines() override;
    // Shown again mid-attack: the attack is given up (its effect goes back)
    // and the enemy searches.
    void ResumeOther() override;

private:
    void ReleaseEffect();
    void CancelGentle();
    // Numbers the attacks, so a late effect knows it is too late.
    uint64_t attackSerial_ = 0;
};

}  // namespace pellum::levelmaker
