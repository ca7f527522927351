// The area-attack enemy: the wind-up and its ring, the frozen kill, the
// escape, chasing enemies caught in the blast, and what it ignores.
#include "EnemiesHarness.h"

#include "characters/PlayerStates.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace enemies_test;
using A = AoeEnemyState;

class EnemyAoeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EffectAssetManager::Instance();
        // The list must be in place before InitPool, which preloads the effects it names; two
        // frames let that finish.
        h.AddTemplate("Effect/PreloadList", R"(["Enemy_RangeAttack_Yuan"])");
        EffectAssetManager::Instance()->InitPool(1);
        h.RunFrames(2);
    }
    int Clips(const std::string& clip) const { return h.log.Count("AnimationController CrossAnimation:" + clip); }
    P_DeadState::DeadType DeadTypeOf(PlayerBehaviour* pb) {
        return pb->FSM->template GetState<P_DeadState>()->deadType;
    }
    EnemiesHarness h;
};

TEST_F(EnemyAoeTest, TheEffectIsFlatAndScaledToTheDamageRange) {
    auto* obj = engine::SceneObject::Create("Effect");
    auto* ring = engine::SceneObject::Create("Ring");
    ring->GetTransform()->SetParent(obj->GetTransform());
    ring->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    auto* ctr = obj->AddComponent<EnemyAoeEffectCtr>();
    ctr->range = ring->GetTransform();
    // The scale is 3.33 per unit of range: a range of 2 gives the 6.66 expected below.
    GameSetting::Instance().aoeEnemyDamageRange = 2;
    ctr->Init({1, 0, 2});
    const engine::Vector3 s = obj->GetTransform()->LocalScale();
    EXPECT_NEAR(s.x, 6.66f, 1e-4f);
    EXPECT_NEAR(s.y, 6.66f, 1e-4f);
    EXPECT_NEAR(s.z, 6.66f, 1e-4f);
    EXPECT_NEAR(obj->GetTransform()->LocalEulerAngles().x, 270.f, 0.01f);  // -90
    // The effect's local x-y plane lies on the ground, its +z up.
    EXPECT_NEAR(obj->GetTransform()->TransformDirection({0, 0, 1}).y, 1.f, 1e-4f);
    // An attack shrinks the ring, so Init has to bring it back from an earlier scale, here 0.2,
    // before the effect is used again.
    EXPECT_EQ(ring->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(obj->GetTransform()->Position(), engine::Vector3(1, 0, 2));
}

TEST_F(EnemyAoeTest, SeenCloseItWindsUpShrinksAndGrowsTheRingAndFreezesHer) {
    // She stands 1.5 in front of it, inside both the eye range of 6 and the attack distance of 2,
    // so it passes through following straight into the attack.
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    h.RunFrames(2);
    ASSERT_EQ(e->state, A::AttackTarget);
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FollowTarget", "AttackTarget"}));
    h.RunFrames(2);
    ASSERT_TRUE(e->aoeEffectCtr) << "the ring came from the effect pool";
    engine::Transform* ring = e->aoeEffectCtr->range.Get();
    ASSERT_TRUE(ring);
    EXPECT_EQ(Clips("FW_Action01"), 1);
    // The times run on from the start of the attack: FW_Action01 ends at 0.9, the wind-up lasts
    // until 1.4 and another 0.6 follows, so the blast falls at about 2.0. The checks sit at about
    // 0.95, 1.2 and 2.1.
    h.Seconds(0.95f);
    EXPECT_EQ(Clips("FW_Action02"), 1) << "after 0.9 s";
    EXPECT_TRUE(h.log.Contains("effect/fanweigongji")) << "the attack's sound was asked for";
    h.Seconds(0.25f);
    EXPECT_LT(ring->LocalScale().x, 0.9f) << "shrinking during the wind-up";
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Stand) << "not yet";
    h.Seconds(0.3f + 0.6f);
    EXPECT_EQ(Clips("FW_Action04"), 1);
    h.RunFrames(3);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(DeadTypeOf(pb), P_DeadState::DeadType::Freeze);
    h.Seconds(1);
    EXPECT_EQ(e->state, A::AttackTarget) << "it stays after the kill";
    EXPECT_EQ(Clips("FW_ActionEase"), 0);
    EXPECT_TRUE(e->aoeEffectCtr) << "the ring stays until End";
    e->End();
    EXPECT_FALSE(e->aoeEffectCtr);
}

TEST_F(EnemyAoeTest, SheLeavesTheRangeInTimeAndItEasesThenSearchesAgain) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    h.RunFrames(4);
    ASSERT_EQ(e->state, A::AttackTarget);
    // 60 frames are one second, and she ends beyond z = 4, outside the damage range of 2.
    for (int i = 0; i < 60; ++i) {  // she runs off along +z, away from its front
        pb->OnJoystickMove({-1, 0});
        h.RunFrames(1);
    }
    pb->OnJoystickMoveEnd();
    EXPECT_GT(pb->GetTransform()->Position().z, 4.f);
    // The second she spent running is taken off: 2.6 in all, past the blast at 2.0 and into the
    // easing, but before the rest after the attack is over, so the state is still AttackTarget.
    h.Seconds(0.9f + 0.5f + 0.6f + 0.6f - 1.f);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Stand);
    EXPECT_EQ(Clips("FW_ActionEase"), 1);
    EXPECT_FALSE(e->aoeEffectCtr) << "the ring went back to the pool";
    EXPECT_EQ(e->state, A::AttackTarget);
    h.Seconds(1);
    const std::vector<std::string> states = h.StatesOf(e);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[3], "Searching") << "it searches again (and may find her at once)";
}

TEST_F(EnemyAoeTest, ChasersInRangeFadeOutAnEaterDoesNotAndHearingIsIgnoredMeanwhile) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    // This one is 1.3 from the centre of the blast, since 1.2 * 1.2 + 0.5 * 0.5 = 1.69, so inside
    // the range of 2; the other is over 11 away. Both are turned away from her.
    auto* near = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {1.2f, 0, -0.5f}, 180, EnemiesHarness::WithId("n"));
    auto* far = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {8, 0, -8}, 180, EnemiesHarness::WithId("f"));
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    h.RunFrames(4);
    ASSERT_EQ(e->state, A::AttackTarget);
    const size_t changes = h.StatesOf(e).size();
    // The cast matters: std::any remembers the exact type put in, so a receiver asking for
    // UnitBehaviour* would not get a PlayerBehaviour*.
    e->Owner()->SendMessage("OnHearedPlayer", std::any(static_cast<UnitBehaviour*>(pb)));
    EXPECT_EQ(h.StatesOf(e).size(), changes) << "hearing ignored while attacking";
    // Out of reach of the blast and far from both chasers, so that nothing but the blast should
    // change their states.
    pb->GetTransform()->SetPosition({-8, 0, -8});
    h.Seconds(0.9f + 0.5f + 0.6f + 0.1f);
    EXPECT_EQ(near->state, ChaseEnemyState::Die);
    EXPECT_EQ(far->state, ChaseEnemyState::Searching);
    h.Seconds(GameSetting::Instance().enemyDieTime + 0.1f);
    EXPECT_FALSE(near->Owner()->ActiveSelf());
    EXPECT_TRUE(far->Owner()->ActiveSelf());
}

TEST_F(EnemyAoeTest, AnEatingEnemyInRangeIsSpared) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    // It is 1.8 from the centre, so inside the damage range; its eating state is what spares it.
    auto* eater = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {-1, 0, 1.5f}, 90);
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    eater->TriggerIn(pb);
    h.Seconds(0.9f + 0.5f + 0.6f + 0.3f);
    EXPECT_EQ(e->state, A::AttackTarget);
    EXPECT_EQ(eater->state, ChaseEnemyState::EatTarget);
    EXPECT_TRUE(eater->Owner()->ActiveSelf());
    EXPECT_EQ(DeadTypeOf(pb), P_DeadState::DeadType::Normal) << "eaten, not frozen a second time";
}

TEST_F(EnemyAoeTest, TouchingItDoesNothing) {
    PlayerBehaviour* pb = h.Girl({0, 0, -1}, 0);  // behind it, unseen
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    // The same call makes an Enemy_Control start eating; here it must change no state.
    e->TriggerIn(pb);
    h.RunFrames(3);
    EXPECT_EQ(e->state, A::Searching);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Stand);
}

TEST_F(EnemyAoeTest, AMissingEffectDoesNotFreezeTheAttack) {
    // An empty list and a fresh InitPool leave the effect out of the pool, and erasing the
    // template keeps it from being loaded on demand.
    h.AddTemplate("Effect/PreloadList", "[]");
    EffectAssetManager::Instance()->InitPool(1);
    h.content.templates.erase("Effect/Enemy_RangeAttack_Yuan");
    h.RunFrames(2);
    PlayerBehaviour* pb = h.Girl({0, 0, 1.5f}, 0);
    auto* e = h.AddEnemy<Enemy_Aoe_Control>(InteractItemType::Enemy_Aoe, {0, 0, 0}, 0);
    h.RunFrames(4);
    ASSERT_EQ(e->state, A::AttackTarget);
    // 2.2 seconds more than the usual 2.2 to the blast with its margin, since the attack first
    // waits for the effect and then goes on without it.
    h.Seconds(2.2f + 0.9f + 0.5f + 0.6f + 0.2f);
    EXPECT_TRUE(h.log.Contains("no \"Enemy_RangeAttack_Yuan\" effect came"));
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead) << "the blast still strikes, unseen";
}

}  // namespace
