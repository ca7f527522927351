// The chasing enemy's machine: final states, hearing, the chase and the
// search after losing her, the meal and its level-up, dying, and bad data.
#include "EnemiesHarness.h"

#include "characters/PlayerStates.h"
#include "characters/StandRotateControl.h"
#include "engine/core/Log.h"
#include "framework/Helper.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace enemies_test;
using S = ChaseEnemyState;

// Brings the angle into the range from 0 up to but not including 360, so that yaws can be
// compared: -91 becomes 269 and 360 becomes 0.
float Yaw(const engine::Transform* t) {
    float y = t->EulerAngles().y;
    while (y < 0) y += 360;
    while (y >= 360) y -= 360;
    return y;
}


// Returns null when the enemy has no child of that name. A part that is found must carry a
// Renderer, as that result is used unchecked.
std::shared_ptr<engine::Material> PartMaterial(engine::Component* enemy, const char* part) {
    engine::Transform* t = pellum::common::Helper::FindChildByName(enemy->GetTransform(), part);
    return t ? t->Owner()->GetComponent<engine::Renderer>()->GetMaterial() : nullptr;
}

// gtest builds a new fixture for each test, so the log that Clips counts in belongs to one test;
// it covers all enemies in that test together.
class EnemyStateTest : public ::testing::Test {
protected:
    int Clips(const std::string& clip) const {
        return h.log.Count("AnimationController CrossAnimation:" + clip);
    }
    EnemiesHarness h;
};

TEST_F(EnemyStateTest, BeginSearchesAndEveryChangeIsLoggedAndTraced) {
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->state, S::Searching);
    EXPECT_TRUE(h.log.Contains("Enemy ChangeState From:None, To:Searching"));
    e->ChangeState(S::FindTarget, nullptr);
    EXPECT_TRUE(h.log.Contains("Enemy ChangeState From:Searching, To:FindTarget"));
    EXPECT_EQ(e->lastState, S::Searching);
    // The history leaves out the initial None and keeps the order of the changes, so tests can
    // catch a state that was entered and left between two checks.
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FindTarget"}));
    e->ChangeState(S::FindTarget, nullptr);
    EXPECT_EQ(h.StatesOf(e).size(), 2u) << "a request for the current state is ignored";
}

TEST_F(EnemyStateTest, EatingAndDyingAreFinalUntilEnd) {
    PlayerBehaviour* pb = h.Girl({0, 0, 5});
    for (S final : {S::EatTarget, S::Die}) {
        // The two enemies stand 6 units apart, one for each final state.
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {final == S::Die ? 3.f : -3.f, 0, 0});
        ASSERT_TRUE(e);
        e->ChangeState(final, pb->GetTransform());
        // The list includes the final state itself, so a repeated request is covered along with
        // real changes.
        for (S r : {S::Searching, S::FollowTarget, S::FindTarget, S::EatTarget, S::Die}) {
            e->ChangeState(r, pb->GetTransform());
            EXPECT_EQ(e->state, final) << StateName(final) << " asked for " << StateName(r);
        }
        // The cast matters: std::any gives its content back only as the exact type stored, so the
        // pointer is stored as UnitBehaviour* and not as PlayerBehaviour*.
        e->Owner()->SendMessage("OnHearedPlayer", std::any(static_cast<UnitBehaviour*>(pb)));
        EXPECT_EQ(e->state, final) << "hearing while " << StateName(final);
        e->End();
        EXPECT_EQ(e->state, S::None);
    }
}

TEST_F(EnemyStateTest, RunningBehindItIsHeardWalkingAtTheSameSpotIsNot) {
    // The enemy faces +z; she is 3 units behind it, out of its sight.
    PlayerBehaviour* pb = h.Girl({0, 0, -3}, 90);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    h.RunFrames(5);
    ASSERT_EQ(e->state, S::Searching);
    for (int i = 0; i < 6; ++i) {  // a light push: she walks
        pb->OnJoystickMove({0.2f, 0});
        h.RunFrames(1);
    }
    // She stands still for the next 20 frames, which leaves time for a late reaction to the
    // walking to show.
    pb->OnJoystickMoveEnd();
    h.RunFrames(20);
    EXPECT_EQ(e->state, S::Searching) << "walking is quiet";
    pb->OnJoystickMove({1, 0});  // a full push: she runs
    h.RunFrames(1);
    // Reads the second entry of the history instead of the current state, so a further change in
    // the same frame can't hide the chase. If there is no second entry, at() throws and the test
    // fails.
    EXPECT_EQ(h.StatesOf(e).at(1), "FollowTarget") << "running within hearing range is heard";
}

TEST_F(EnemyStateTest, LostBehindAWallItLooksAroundTwiceThenWalksHome) {
    h.Wall({6, 1, 0}, {0.4f, 2, 10});  // x 6, z -5 .. 5
    // 5.6 ahead is inside the 6-unit sight range and just past the wall's end at z 5, so she can
    // run along +x without hitting it.
    PlayerBehaviour* pb = h.Girl({0, 0, 5.6f}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    h.RunFrames(20);
    ASSERT_EQ(e->state, S::FollowTarget) << "she stands in its fan";
    // She runs off along +x past the end of the wall, then along -z behind it.
    for (int i = 0; i < 150 && e->state != S::FindTarget; ++i) {
        // The wall's far face is at 6 + 0.2 = 6.2. She runs along +x until 6.8, clear of that
        // face, and then turns along -z to put the wall between them. The loop allows 150 frames,
        // 2.5 s, and stops as soon as she is lost.
        pb->OnJoystickMove(pb->GetTransform()->Position().x < 6.8f ? engine::Vector2(0, 1) : engine::Vector2(1, 0));
        h.RunFrames(1);
    }
    pb->OnJoystickMoveEnd();
    ASSERT_EQ(e->state, S::FindTarget);
    EXPECT_GT(pb->GetTransform()->Position().x, 6.2f) << "lost once she was behind the wall";
    const engine::Vector3 lostAt = e->GetTransform()->Position();
    // Both turns are measured from the way it faced when it lost her, so this is read before time
    // moves on.
    const float facing = Yaw(e->GetTransform());
    h.Seconds(2.f + 1.f);  // 2 s, then a -91 degree turn at 360 degrees a second
    // 91 degrees at 360 a second take about 0.25 s, so the turn is over well within the extra
    // second. Adding 360 keeps the value given to fmod positive: a facing of 10 gives 279.
    EXPECT_NEAR(Yaw(e->GetTransform()), std::fmod(facing - 91 + 360, 360.f), 1.f);
    h.Seconds(3.f + 1.f);  // 4 s after the first turn, +179
    // The turns add up to -91 + 179 = 88 degrees. The second starts about 6.25 s after the loss
    // and takes 0.5 s, so it is done at the 7 s mark checked here.
    EXPECT_NEAR(Yaw(e->GetTransform()), std::fmod(facing + 88 + 360, 360.f), 1.f);
    EXPECT_EQ(e->state, S::FindTarget);
    EXPECT_LT(engine::Vector3::Distance(EnemiesHarness::Flat(e->GetTransform()->Position()),
                                        EnemiesHarness::Flat(lostAt)), 0.05f) << "it stood where it lost her";
    h.Seconds(3.5f);
    EXPECT_EQ(e->state, S::Searching);
    // Time for the walk back to the spawn point and the turn to its first direction.
    h.Seconds(8);
    EXPECT_LT(EnemiesHarness::Flat(e->GetTransform()->Position()).Magnitude(), 0.1f) << "home again";
    EXPECT_NEAR(Yaw(e->GetTransform()), 0, 1.f) << "facing its spawn direction";
    EXPECT_TRUE(e->motion && e->Owner()->GetComponent<StandRotateControl>()) << "looking around again";
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FollowTarget", "FindTarget", "Searching"}));
}

TEST_F(EnemyStateTest, ClearingTheLevelEndsTheChaseAtTheNextStep) {
    h.Girl({0, 0, 4}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    h.RunFrames(20);
    ASSERT_EQ(e->state, S::FollowTarget);
    EndPoint_Control::SetIsClear(true);
    // The chase is given up at a step of the enemy's own and not inside SetIsClear, so some time
    // has to pass first.
    h.Seconds(0.35f);
    EXPECT_EQ(e->state, S::Searching);
}

TEST_F(EnemyStateTest, OnceTheLevelIsClearSheIsNotChasedAgain) {
    // She stays in plain view through the clear sequence: the enemy gives up
    // once and stays searching, neither sight nor a heard step starts a chase.
    PlayerBehaviour* pb = h.Girl({0, 0, 4}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    h.RunFrames(20);
    ASSERT_EQ(e->state, S::FollowTarget);
    EndPoint_Control::SetIsClear(true);
    h.Seconds(3);
    // Sent by hand because she is standing still and makes no sound of her own; after 3 s the
    // chase has long been given up.
    e->Owner()->SendMessage("OnHearedPlayer", std::any(static_cast<UnitBehaviour*>(pb)));
    h.Seconds(1);
    // There is no FindTarget between the chase and the search: a cleared level skips the looking
    // around that follows losing her.
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FollowTarget", "Searching"}));
}

TEST_F(EnemyStateTest, ALevelWithoutAnEndPointStillHasChases) {
    // Set before the enemy is added, unlike the two tests above, where it changes during a running
    // chase. A value left from earlier must not hold the new enemy back.
    EndPoint_Control::SetIsClear(true);  // the last level was cleared
    h.Girl({0, 0, 4}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
    h.Seconds(0.5f);
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FollowTarget"})) << "it keeps chasing";
}

TEST_F(EnemyStateTest, TheMealKillsHerLevelsUpAndEndsBehindHer) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);  // facing the enemy
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    // This fixture doesn't switch the gentle-catch aid on, so the touch starts the meal within the
    // call.
    e->TriggerIn(pb);
    EXPECT_EQ(e->state, S::EatTarget);
    h.RunFrames(2);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    auto* table = SaveDataHelper::GetTable("Level-9-9");
    // The key is "ECL_" followed by the item's id, here e1; the next test uses the ids a and b in
    // the same way.
    ASSERT_TRUE(table && table->Find("ECL_e1"));
    EXPECT_EQ(EnemyColorCtr::ParseLevel(*table->Find("ECL_e1")), 2) << "a first meal stores 2";
    EXPECT_EQ(Clips("Attack01"), 1);
    EXPECT_EQ(Clips("Attack03"), 0);
    h.Seconds(0.9f);
    // Two frames and 0.9 s make about 0.93 s, just past the 0.867 s. The zero count above was
    // taken after only two frames.
    EXPECT_EQ(Clips("Attack03"), 1) << "after 0.867 s";
    h.Seconds(1.5f);
    const engine::Transform* girl = pb->GetTransform();
    // Taken in her own space, so it follows wherever she ends up and however she is turned. For a
    // girl at z 1 facing -z, the point is at z 1.71.
    const engine::Vector3 behind = girl->TransformPoint({0, 0, -0.71f});
    EXPECT_NEAR(e->GetTransform()->Position().x, behind.x, 0.02f);
    EXPECT_NEAR(e->GetTransform()->Position().z, behind.z, 0.02f);
    // A dot product of -1 means the two face exactly opposite ways; the tolerance of 0.01 allows
    // about 8 degrees.
    EXPECT_NEAR(engine::Vector3::Dot(e->GetTransform()->Forward(), girl->Forward()), -1.f, 0.01f);
    EXPECT_EQ(Clips("Attack02"), 1);
    EXPECT_EQ(Clips("DeadForaging"), 1);
    EXPECT_EQ(e->state, S::EatTarget);
}

TEST_F(EnemyStateTest, ASecondEnemyFindsHerDeadSkipsTheAttackAndTheLevelUp) {
    PlayerBehaviour* pb = h.Girl({0, 0, 1}, 180);
    auto* first = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0, EnemiesHarness::WithId("a"));
    auto* second = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {3, 0, 1}, 270, EnemiesHarness::WithId("b"));
    first->TriggerIn(pb);
    // One frame lets the first meal begin before the second touch. Touching in the same frame
    // would test two enemies arriving together instead.
    h.RunFrames(1);
    second->TriggerIn(pb);  // she is on her way to the dead state
    h.Seconds(3);
    auto* table = SaveDataHelper::GetTable("Level-9-9");
    EXPECT_TRUE(table->Find("ECL_a"));
    EXPECT_FALSE(table->Find("ECL_b")) << "no level-up for the second";
    // Both enemies write to the same log, so a count of 1 shows that the second one didn't attack,
    // while Attack02 is counted once for each.
    EXPECT_EQ(Clips("Attack01"), 1) << "only the first attacks";
    EXPECT_EQ(Clips("Attack02"), 2) << "both end up eating";
    EXPECT_EQ(second->state, S::EatTarget);
}

// Her joystick: axis (0, a) walks her along +x, (a, 0) along -z; under 0.4 she walks.
TEST_F(EnemyStateTest, SheWalksPastAPatrolFiveUnitsAsideUnseenAndUnheard) {
    PlayerBehaviour* pb = h.Girl({-4, 0, 0}, 90);
    // It walks towards her, 5 units to her side: when near enough to see
    // her she is more than 50 degrees off its facing.
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {8, 0, 5}, 270,
                                        EnemiesHarness::Patrol({{0, 0, 0}, {0, 0, 12}}, {"0.5", "0.5"}));
    const engine::Vector3 home = e->GetTransform()->Position();
    // 360 frames, or 6 s, with a push of 0.3 that stays under the running threshold.
    for (int i = 0; i < 6 * 60; ++i) {
        pb->OnJoystickMove({0, 0.3f});
        h.RunFrames(1);
    }
    EXPECT_GT(pb->GetTransform()->Position().x, 6.f) << "she walked past";
    EXPECT_GT(engine::Vector3::Distance(e->GetTransform()->Position(), home), 1.f) << "it patrolled";
    // The single entry shows it never left its search, not even for a moment between two frames.
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching"}));
}

// She gets no input and stays 4 units ahead. The enemy has to see her, close in and touch her by
// itself, with no TriggerIn call from the test.
TEST_F(EnemyStateTest, AChasingEnemyCatchesHerWhenSheWalksIntoItsFan) {
    PlayerBehaviour* pb = h.Girl({0, 0, 4}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    h.Seconds(4);
    EXPECT_EQ(EnemiesHarness::StateOf(pb), PlayerState::Dead);
    EXPECT_EQ(h.StatesOf(e), (std::vector<std::string>{"Searching", "FollowTarget", "EatTarget"}));
}

TEST_F(EnemyStateTest, DyingFadesOverTheDieTimeThenDeactivatesAndRestoresItsLooks) {
    // Starts away from the origin so that the reset of its position, checked at the end, can be
    // seen.
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {2, 0, 2});
    // The materials are fetched before the death and kept, so the later checks read the same ones
    // after the object is switched off.
    auto body = PartMaterial(e, "Xiaoguai_jichu");
    auto mouth = PartMaterial(e, "Xiaoguai_jichu_ Zui");
    auto eyes = PartMaterial(e, "Xiaoguai_jichu_Eye");
    e->ChangeState(S::Die, nullptr);
    h.Seconds(0.5f);
    // The mouth's full alpha is 0.9, so dividing by it puts all three parts on a scale from 0 to
    // 1: 0.45 counts as 0.5.
    for (float v : {body->GetFloat("_Alpha_Slider"), mouth->GetColor("_TintColor").a / 0.9f, eyes->GetColor("_TintColor").a}) {
        EXPECT_GT(v, 0.05f) << "half-way: fading";
        EXPECT_LT(v, 0.9f) << "half-way: fading";
    }
    EXPECT_TRUE(e->Owner()->ActiveSelf());
    // 0.5 + 0.6 = 1.1 s since the death began, by which time the fade must have finished.
    h.Seconds(0.6f);
    EXPECT_FALSE(e->Owner()->ActiveSelf());
    EXPECT_EQ(e->GetTransform()->Position(), engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(body->GetFloat("_Alpha_Slider"), 1.f);
    EXPECT_NEAR(mouth->GetColor("_TintColor").a, 0.9f, 1e-4f);
}

TEST_F(EnemyStateTest, EndWhileDyingRestoresAtOnceSoAPooledEnemyComesBackWhole) {
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {2, 0, 2});
    auto body = PartMaterial(e, "Xiaoguai_jichu");
    e->ChangeState(S::Die, nullptr);
    h.Seconds(0.5f);
    // End comes half-way through the fade, and the looks are checked with no frame in between, so
    // the restoring has to happen inside the call.
    e->End();
    EXPECT_FLOAT_EQ(body->GetFloat("_Alpha_Slider"), 1.f);
    e->Owner()->SetActive(true);
    // Runs to 1.5 s after the death began, past the moment when the interrupted fade would have
    // switched the object off.
    h.Seconds(1);
    EXPECT_TRUE(e->Owner()->ActiveSelf()) << "no late completion deactivates it";
}

TEST_F(EnemyStateTest, BadLookAroundDataOrPatrolIsLoggedAndTheEnemyStaysAtHome) {
    struct Case {
        EnemiesHarness::Data data;
        const char* field;
    };
    // Each case breaks one field and names it as the log should: text where a number belongs, a
    // list with one bad entry, a patrol of a single point, and a bad second parameter, reported
    // with the zero-based index 1.
    const Case cases[] = {
        {EnemiesHarness::LookAround("soon", "0"), "simpleData"},
        {EnemiesHarness::LookAround("1", "90,left"), "simpleData2"},
        {EnemiesHarness::Patrol({{0, 0, 0}}, {}), "IIParam_Move.points"},
        {EnemiesHarness::Patrol({{0, 0, 0}, {0, 0, 3}}, {"1", "x"}), "IIParam_Move.pointParams[1]"},
    };
    // Earlier enemies stay in the scene, so each new one is placed 4 units further on, at x -8,
    // -4, 0 and 4.
    float x = -8;
    for (const Case& c : cases) {
        auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {x, 0, 0}, 0, c.data);
        h.Seconds(3);
        // The tag comes from this enemy's own item, which ties the expected message to it and not
        // just to the field name.
        const std::string tag = ItemTag(*e->Owner()->GetComponent<ScenceInteractItem>());
        EXPECT_TRUE(h.log.Contains(tag + " " + c.field)) << c.field;
        EXPECT_NEAR(e->GetTransform()->Position().x, x, 1e-3f);
        EXPECT_NEAR(e->GetTransform()->Position().z, 0, 1e-3f);
        EXPECT_EQ(e->state, S::Searching);
        x += 4;
    }
}

TEST_F(EnemyStateTest, APatrolWalksItsPointsAndALookAroundTurns) {
    // No girl is added, so nothing can draw either enemy away from its patrol or its turning.
    auto* patrol = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {-5, 0, 0}, 0,
                                             EnemiesHarness::Patrol({{0, 0, 0}, {0, 0, 3}}, {"0", "0"}));
    auto* look = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {5, 0, 0}, 0, EnemiesHarness::LookAround("0.5", "90"));
    h.Seconds(1.f);
    EXPECT_GT(patrol->GetTransform()->Position().z, 0.5f) << "walking to its second point";
    EXPECT_NEAR(Yaw(look->GetTransform()), 90, 1.f);
}

}  // namespace

namespace {

using namespace enemies_test;

TEST(EnemyHideTest, HiddenAndShownAgainItWatchesAgain) {
    EnemiesHarness h;
    // More than 11 units away and behind it, so she is out of its sight range while it searches.
    PlayerBehaviour* pb = h.Girl({-8, 0, -8}, 0);
    auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0}, 0);
    h.Seconds(1);
    // Only the object is switched off; End isn't called, so the enemy has to take up its watch
    // again without being set up anew.
    e->Owner()->SetActive(false);  // a story hides the items
    h.Seconds(1);
    e->Owner()->SetActive(true);
    // Put 3 units straight ahead only after the enemy is active again, so the chase can't stem
    // from something seen before it was hidden.
    pb->GetTransform()->SetPosition({0, 0, 3});
    h.Seconds(0.5f);
    EXPECT_EQ(e->state, ChaseEnemyState::FollowTarget) << "its watch goes on";
}

}  // namespace
