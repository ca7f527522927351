#pragma once
// Enemy_Control (item type Enemy, 5): the chasing enemy. It patrols or
// looks around, sees and hears the girl, chases her, searches where it lost
// her (EnemyChaser.h) and eats her when she touches it. Its colour level
// (EnemyColorCtr) rises with each meal; after four it is gone from the level.
//
// Item data: simpleData3 = the enemy's id (colour key "ECL_" + id); an
// IIParam_Move patrol, or simpleData = look-around pause (seconds) and
// simpleData2 = look-around turns (degrees, comma separated).
// Tuning: enemyRunSpeed, enemyWalkSpeed, enemyTurnSpeed, enemyEyeRange,
// enemyDieTime (GameSetting).
//
// Begin: rigid body, home, agent, animation controller, colour; at colour
// level 5 the object is deactivated and stays in None, else Searching.
// TriggerIn(ub): EatTarget with ub. Hearing: FollowTarget unless eating or
// dying. EatTarget and Die are final until End.
//
// EatTarget(target): motion gone, agent held. When she is not dead yet: she
//   dies (her machine to Dead, dead type unchanged), one frame, she turns to
//   face the enemy (her forward = -its forward), the colour level rises,
//   "Attack01" once (0.867 s), "Attack03" once (0.433 s). Then (also when she
//   was already dead) the enemy turns to face her way back (its forward =
//   -hers) and runs to 0.71 behind her at its own height, loops "Attack02",
//   and a frame later she loops "DeadForaging".
// Die: motion gone, agent held, clips paused; over enemyDieTime seconds of
//   real time the mouth's and eyes' "_TintColor" alpha and the body's
//   "_Alpha_Slider" go to 0; then the object is deactivated, moved to the
//   origin and its looks restored. End during Die finishes that at once.
// End: routines stopped, motion gone, tweens killed, state None.
#include "controls/enemies/EnemyChaser.h"
#include "controls/enemies/EnemyColorCtr.h"
#include "controls/enemies/EnemyStates.h"

#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace pellum::levelmaker {

class Enemy_Control : public EnemyChaser<ChaseEnemyState> {
public:
    engine::Ref<EnemyColorCtr> enemyColorControl;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    // A touch eats her; with the gentle-catch aid only after she has
    // flashed for half a second still in reach (EnemyGentleCatch.h).
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;

    engine::Routine EatTarget(engine::Ref<engine::Transform> target);
    engine::Routine Die();

    float RunSpeed() const override;
    float WalkSpeed() const override;
    float TurnSpeed() const override;
    float EyeRange() const override;

    // How far behind the girl the enemy eats (her local -z).
    static constexpr float kEatBehind = 0.71f;
    static constexpr float kAttack01Seconds = 0.867f;
    static constexpr float kAttack03Seconds = 0.433f;

protected:
    bool IsFinal(ChaseEnemyState s) const override {
        return s == ChaseEnemyState::EatTarget || s == ChaseEnemyState::Die;
    }
    bool HearingIgnored() const override { return state == ChaseEnemyState::EatTarget || IsFinal(state); }
    void RegisterOwnRoutines() override;

private:
    struct Faded {
        std::shared_ptr<engine::Material> material;
        engine::Color tint;
    };
    // The fade of the Die routine and what it restores.
    std::vector<engine::Tween> dieTweens_;
    std::vector<Faded> fadedTints_;
    std::shared_ptr<engine::Material> fadedBody_;
    float bodyAlpha_ = 0;
    bool bodyHasAlpha_ = false;
    bool dying_ = false;
    void FinishDying();
};

}  // namespace pellum::levelmaker
