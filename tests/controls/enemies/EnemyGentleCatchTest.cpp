// The gentle-catch aid: a touch waits half a second while she flashes;
// stepping out of reach in that time saves her, staying gets her eaten.
#include "EnemiesHarness.h"

#include "controls/enemies/EnemyGentleCatch.h"
#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace enemies_test;
using S = ChaseEnemyState;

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
        for (auto* r : rs) n += !r->Enabled();
        return n;
    }
    EnemiesHarness h;
};

TEST_F(GentleCatchTest, StayingInReachForHalfASecondEndsInTheMealWhileSheFlashes) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    auto* body = engine::SceneObject::Create("Body");
    body->GetTransform()->SetParent(pb->GetTransform(), false);
    body->AddComponent<engine::MeshRenderer>();
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    e->TriggerIn(pb);
    EXPECT_NE(e->state, S::EatTarget);
    bool flashed = false;
    for (int i = 0; i < 24; ++i) {  // 0.4 s
        h.RunFrames(1);
        flashed |= Hidden(pb) > 0;
    }
    EXPECT_TRUE(flashed) << "she blinks while the catch waits";
    EXPECT_NE(e->state, S::EatTarget) << "not before half a second";
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    h.Seconds(0.2f);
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
    e->TriggerOut(pb);
    h.Seconds(1.f);
    EXPECT_NE(e->state, S::EatTarget);
    EXPECT_NE(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(Hidden(pb), 0);
}

TEST_F(GentleCatchTest, WithTheAidOffTheTouchEatsAtOnce) {
    PlayerSettings::Current().gentleCatch = false;
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    e->TriggerIn(pb);
    EXPECT_EQ(e->state, S::EatTarget);
}

}  // namespace
