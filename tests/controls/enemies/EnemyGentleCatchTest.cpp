// The gentle-catch aid: a touch waits half a second while she flashes;
// stepping out of reach in that time saves her, staying gets her eaten.
#include "EnemiesHarness.h"

#include "controls/enemies/EnemyGentleCatch.h"
#include "game/PlayerSettings.h"

#include "characters/PlayerStates.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace enemies_test;
using S = ChaseEnemyState;

// The harness member is built before the constructor body runs, so the settings are reset and the
// aid switched on once the scene exists but before a test adds an enemy. The reset in the
// destructor keeps the changed option from reaching later tests, since the settings are reached
// through a static call.
class GentleCatchTest : public ::testing::Test {
protected:
    GentleCatchTest() {
        PlayerSettings::ResetForTests();
        PlayerSettings::Current().gentleCatch = true;
    }
    ~GentleCatchTest() override { PlayerSettings::ResetForTests(); }
    // How many of her renderers are switched off now.
    static int Hidden(PlayerBehaviour* pb) {
        std::vector<engine::Renderer*> rs;
        pb->Owner()->GetComponentsInChildren<engine::Renderer>(rs);
        int n = 0;
        // A switched-off renderer adds 1 and an enabled one adds 0. With no renderers at all the
        // result is 0, so a test that wants to see flashing has to supply one.
        for (auto* r : rs) n += !r->Enabled();
        return n;
    }
    EnemiesHarness h;
};

TEST_F(GentleCatchTest, StayingInReachForHalfASecondEndsInTheMealWhileSheFlashes) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    // Gives her a renderer for Hidden to count. It must be her child, because Hidden searches from
    // her object downwards.
    auto* body = engine::SceneObject::Create("Body");
    body->GetTransform()->SetParent(pb->GetTransform(), false);
    body->AddComponent<engine::MeshRenderer>();
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    e->TriggerIn(pb);
    // The touch alone must not start the meal; with the aid off the same call does so before it
    // returns.
    EXPECT_NE(e->state, S::EatTarget);
    // Blinking has visible moments too, so the flag gathers what each frame shows; one look at the
    // end could land on a visible frame.
    bool flashed = false;
    for (int i = 0; i < 24; ++i) {  // 0.4 s
        h.RunFrames(1);
        flashed |= Hidden(pb) > 0;
    }
    EXPECT_TRUE(flashed) << "she blinks while the catch waits";
    EXPECT_NE(e->state, S::EatTarget) << "not before half a second";
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    h.Seconds(0.2f);
    // 0.4 + 0.2 = 0.6 s since the touch, so the half second has run out.
    EXPECT_EQ(e->state, S::EatTarget);
    h.RunFrames(2);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(Hidden(pb), 0) << "her looks are back";
}

TEST_F(GentleCatchTest, SteppingOutOfReachInTimeSavesHer) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    e->TriggerIn(pb);
    h.Seconds(0.3f);
    // She leaves 0.3 s into the wait. The next second brings the total to 1.3 s, so a wait that
    // had kept running would have ended in the meal by then.
    e->TriggerOut(pb);
    h.Seconds(1.f);
    EXPECT_NE(e->state, S::EatTarget);
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(Hidden(pb), 0);
}

TEST_F(GentleCatchTest, WithTheAidOffTheTouchEatsAtOnce) {
    // Overrides the fixture's setting before the enemy is added and touched.
    PlayerSettings::Current().gentleCatch = false;
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    e->TriggerIn(pb);
    // No frame runs between the touch and this check, so the state has to change inside TriggerIn
    // itself.
    EXPECT_EQ(e->state, S::EatTarget);
}

// The area attack: her first moment inside the blast starts the wait.
class GentleAoeTest : public GentleCatchTest {
protected:
    // The base constructor has already run, so the aid is on here. The preload list is registered
    // before InitPool, and the pool is set up before a test adds its enemy.
    GentleAoeTest() {
        EffectAssetManager::Instance();
        h.AddTemplate("Effect/PreloadList", R"(["Enemy_RangeAttack_Yuan"])");
        EffectAssetManager::Instance()->InitPool(1);
        h.RunFrames(2);
    }
    // The enemy at the origin sees her 1.5 ahead and starts its attack;
    // then the wind-up (0.9 + 0.5 + 0.6 s) and `intoBlast` s of the blast.
    Enemy_Aoe_Control* AttackAndWindUp(PlayerBehaviour* pb, float intoBlast) {
        auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
        h.RunFrames(4);
        // EXPECT rather than ASSERT, because gtest's fatal checks can't be used in a function that
        // returns a value. A failure here is recorded and the helper carries on.
        EXPECT_EQ(e->state, AoeEnemyState::AttackTarget);
        EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Stand);
        h.Seconds(0.9f + 0.5f + 0.6f + intoBlast);
        return e;
    }
    int Clips(const std::string& clip) const { return h.log.Count("AnimationController CrossAnimation:" + clip); }
};

TEST_F(GentleAoeTest, StayingInTheBlastFreezesHerOnlyAfterHalfASecondOfFlashing) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    auto* body = engine::SceneObject::Create("Body");
    body->GetTransform()->SetParent(pb->GetTransform(), false);
    body->AddComponent<engine::MeshRenderer>();
    auto* e = AttackAndWindUp(pb, 0.1f);
    ASSERT_EQ(Clips("FW_Action04"), 1) << "the blast has begun";
    bool flashed = false;
    for (int i = 0; i < 15; ++i) {  // 0.25 s more: 0.35 s in
        h.RunFrames(1);
        flashed |= Hidden(pb) > 0;
    }
    EXPECT_TRUE(flashed) << "she blinks while the catch waits";
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead) << "not before half a second";
    // Past the blast's own 0.5 s: the wait still decides.
    h.Seconds(0.3f);
    // 0.1 + 0.25 + 0.3 = 0.65 s into the blast, past the half second counted from its start.
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(pb->FSM->template GetState<P_DeadState>()->deadType, P_DeadState::DeadType::Freeze);
    EXPECT_EQ(Hidden(pb), 0) << "her looks are back";
    EXPECT_EQ(e->state, AoeEnemyState::AttackTarget) << "it stays after the kill";
    // The ease clip belongs to a blast that ends without a kill, as the next test shows, so none
    // may have played here.
    EXPECT_EQ(Clips("FW_ActionEase"), 0);
}

TEST_F(GentleAoeTest, LeavingTheBlastDuringTheWaitSavesHerAndTheAttackEases) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    auto* e = AttackAndWindUp(pb, 0.2f);
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    pb->GetTransform()->SetPosition({0, 0, 8});  // stepped away
    // 0.2 + 0.9 = 1.1 s after the blast began, which is beyond both its own 0.5 s and the wait.
    h.Seconds(0.9f);
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(Hidden(pb), 0);
    EXPECT_EQ(Clips("FW_ActionEase"), 1) << "the blast ended without a kill";
    EXPECT_FALSE(e->aoeEffectCtr) << "the ring went back to the pool";
}

TEST_F(GentleAoeTest, WithTheAidOffTheBlastFreezesHerAtOnce) {
    PlayerSettings::Current().gentleCatch = false;
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    // 0.05 s is three frames, far less than the half-second wait, so a delayed catch would fail
    // the check.
    AttackAndWindUp(pb, 0.05f);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
}

}  // namespace
