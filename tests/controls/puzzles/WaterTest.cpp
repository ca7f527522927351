// Water: ripples and the splash for whoever walks in, the girl's hearing
// range in water, one entry per unit however many triggers report it, and
// a water model that cannot notice anything.
#include "PuzzleHarness.h"

#include "controls/puzzles/Water_Control.h"

#include "characters/FootEffectControl.h"
#include "characters/PlayerStates.h"

#include "game/IIParam_Collider.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

// Each test starts with the girl at z = -6, well outside a pool at the origin, and with her own
// step effects kept in before, walk first and run second, for comparison once she has left the
// water.
class WaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        pb = h.Girl({0, 0, -6});
        feet = pb->Owner()->GetComponentInChildren<FootEffectControl>(true);
        ASSERT_TRUE(feet);
        before = {feet->footEffect_walk, feet->footEffect_run};
    }
    void StandAt(engine::Vector3 p) {
        pb->GetTransform()->SetPosition(p);
        h.RunFrames(3);
    }
    PuzzleHarness h;
    PlayerBehaviour* pb = nullptr;
    FootEffectControl* feet = nullptr;
    std::array<std::string, 2> before;
};

TEST_F(WaterTest, WalkingInGivesRipplesAndTheSplashAndLeavingGivesTheOldStepsBack) {
    ASSERT_TRUE(h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0}));
    // If her own step were already the ripple, the checks on the change and on its return would
    // prove nothing.
    ASSERT_NE(before[0], Water_Control::kRippleWalk);
    StandAt({0.5f, 0, 0.5f});
    EXPECT_EQ(feet->footEffect_walk, "S02_WaterRipple_R");
    EXPECT_EQ(feet->footEffect_run, "S02_WaterRipple_R1.5");
    EXPECT_TRUE(feet->inWater);
    // No clip is found for the splash here, so each attempt to play it shows up as this log line.
    // Only the difference counts, because walking in may already have logged some.
    const int splashes = h.log.Count("error: audioclip is null :effect/caishui");
    feet->OnWalkEffect(FootEffectControl::footPos_L);
    EXPECT_EQ(h.log.Count("error: audioclip is null :effect/caishui"), splashes + 1) << "every step in water splashes";
    StandAt({0, 0, -6});
    EXPECT_EQ(feet->footEffect_walk, before[0]);
    EXPECT_EQ(feet->footEffect_run, before[1]);
    EXPECT_FALSE(feet->inWater);
    ASSERT_EQ(h.Traced("water").size(), 2u);
    EXPECT_EQ(h.Traced("water")[0].detail, "Water#? water in");
    EXPECT_EQ(h.Traced("water")[1].detail, "Water#? water out");
}

TEST_F(WaterTest, InWaterHerRunIsHeardWithinTheWaterRangeAndOutsideWithinTheEarRange) {
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
    ASSERT_TRUE(water);
    auto* move = pb->FSM->GetState<P_MoveState>();
    ASSERT_TRUE(move);
    // She runs north into the pool and out the far side (it reaches z = 2).
    pb->OnJoystickMove({0, 1});
    // Up to 180 frames, or 3 s at 60 a second. The move is repeated in every frame, as a held
    // joystick would do.
    for (int i = 0; i < 180 && !feet->inWater; ++i) {
        pb->OnJoystickMove({0, 1});
        h.RunFrames(1);
    }
    ASSERT_TRUE(feet->inWater);
    // inWater changes while a frame runs, after that frame's move was sent. One more move lets the
    // state pick its range with the new flag before earRange is read.
    pb->OnJoystickMove({0, 1});
    EXPECT_FLOAT_EQ(move->earRange, GameSetting::Instance().waterSoundRange);
    for (int i = 0; i < 180 && feet->inWater; ++i) {
        pb->OnJoystickMove({0, 1});
        h.RunFrames(1);
    }
    ASSERT_FALSE(feet->inWater);
    pb->OnJoystickMove({0, 1});
    EXPECT_FLOAT_EQ(move->earRange, GameSetting::Instance().enemyEarRange);
    pb->OnJoystickMoveEnd();
}

TEST_F(WaterTest, TwoTriggersReportingHerCountAsOneEntry) {
    // The pool lies 10 units to the side of her, so no real trigger reports her and the counts
    // come only from the calls below.
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {10, 0, 0});
    ASSERT_TRUE(water);
    // The record's own trigger and the model's mesh trigger both report her.
    water->TriggerIn(pb);
    water->TriggerIn(pb);
    EXPECT_EQ(water->EntryCount(pb), 2);
    // The second entry raises the count from 1 to 2 but must not save again: by then her effects
    // are the ripples, and they would come back as her own steps on leaving.
    EXPECT_EQ(water->saveEffect[0], before[0]) << "the ripples are never saved as her own steps";
    water->TriggerOut(pb);
    EXPECT_TRUE(feet->inWater) << "still in the other trigger";
    EXPECT_EQ(feet->footEffect_walk, Water_Control::kRippleWalk);
    water->TriggerOut(pb);
    EXPECT_FALSE(feet->inWater);
    EXPECT_EQ(feet->footEffect_walk, before[0]);
    water->TriggerOut(pb);  // an exit without an entry
    EXPECT_EQ(feet->footEffect_walk, before[0]);
    water->TriggerIn(nullptr);
    water->TriggerOut(nullptr);
    // Two entries, three exits and two null calls leave just one "in" and one "out" in the trace.
    EXPECT_EQ(h.Traced("water").size(), 2u);
}

TEST_F(WaterTest, ARecordTriggerOverTheMeshTriggerStillGivesOneEntryAndOneExit) {
    // The level tool writes a trigger box on every record by default.
    auto record = std::make_shared<InteractItem>();
    record->type = InteractItemType::Water;
    record->scale = {1, 1, 1};
    auto box = std::make_shared<IIParam_Collider>();
    box->colliderType = IIParam_Collider::ColliderType::Box;
    box->center = {0, 0.5f, 0};
    // Centred at height 0.5, the box covers x and z from -2 to 2 and y from 0 to 1, so the spot at
    // (0.5, 0, 0.5) is inside it.
    box->size = {4, 1, 4};
    box->isTrigger = true;
    record->parameters.push_back(box);
    InteractAssetManager::Instance()->InitPool(1);
    h.RunFrames(1);
    ScenceInteractObjectManager::Instance()->AddObject(record);
    StandAt({0.5f, 0, 0.5f});
    ASSERT_TRUE(feet->inWater);
    StandAt({0, 0, -6});
    EXPECT_FALSE(feet->inWater);
    EXPECT_EQ(feet->footEffect_walk, before[0]) << "her own steps, not the ripples, come back";
    EXPECT_EQ(h.Traced("water").size(), 2u);
}

TEST_F(WaterTest, ThePoolTakenAwayWithHerInsideGivesHerStepsBack) {
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
    StandAt({0, 0, 0});
    ASSERT_TRUE(feet->inWater);
    // She does not move, so no step out of the pool ends her stay; switching the object off has to
    // do it.
    water->Owner()->SetActive(false);
    h.RunFrames(2);
    EXPECT_FALSE(feet->inWater);
    EXPECT_EQ(feet->footEffect_walk, before[0]);
}

TEST_F(WaterTest, TheLevelEndingWithHerInTheWaterGivesHerStepsBack) {
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
    StandAt({0, 0, 0});
    ASSERT_TRUE(feet->inWater);
    // No frame runs between End and the checks, so End itself has to give the steps back.
    water->End();
    EXPECT_FALSE(feet->inWater);
    EXPECT_EQ(feet->footEffect_walk, before[0]);
}

TEST_F(WaterTest, WhereStepsLeaveNoPrintsTheRipplesStillShowForASecond) {
    feet->footEffect_walk.clear();
    feet->footEffect_run.clear();
    // The duration goes from 0 to 1 s in the water and back to 0 on leaving, so it has to be saved
    // along with the two effect names.
    feet->effectDuration = 0;
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
    water->TriggerIn(pb);
    EXPECT_FLOAT_EQ(feet->effectDuration, 1.f);
    water->TriggerOut(pb);
    EXPECT_FLOAT_EQ(feet->effectDuration, 0.f);
    EXPECT_EQ(feet->footEffect_walk, "");
}

TEST_F(WaterTest, TheModelsMeshBecomesAConvexTrigger) {
    auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
    auto* helper = water->Owner()->GetComponentInChildren<WaterHelpCtr>(true);
    ASSERT_TRUE(helper);
    auto* mc = dynamic_cast<engine::MeshCollider*>(helper->Trigger());
    ASSERT_TRUE(mc);
    EXPECT_TRUE(mc->convex);
    EXPECT_TRUE(mc->isTrigger);
    EXPECT_FALSE(mc->vertices.empty()) << "taken from the model's own mesh";
}

TEST(WaterArt, AWaterModelWithoutAMeshOrColliderIsLoggedAndInert) {
    struct Case {
        const char* model;
        const char* says;
    };
    // In order: a mesh collider without a mesh, a helper without any collider, and a model without
    // the helper.
    const Case cases[] = {
        {R"({"name":"WaterModel","components":[{"type":"engine.MeshCollider"},{"type":"pellum.levelmaker.WaterHelpCtr"}]})",
         "Water/WaterModel has no mesh for its MeshCollider"},
        {R"({"name":"WaterModel","components":[{"type":"pellum.levelmaker.WaterHelpCtr"}]})",
         "Water/WaterModel has no MeshCollider"},
        {R"({"name":"WaterModel"})", "Water#?: the water model has no WaterHelpCtr"},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that log lines of one model cannot satisfy the checks
        // for the next.
        PuzzleHarness h;
        h.AddTemplate("Interact/Water", std::string(R"({"name":"Water","children":[)") + c.model + "]}");
        PlayerBehaviour* pb = h.Girl({0, 0, -6});
        auto* water = h.Add<Water_Control>(InteractItemType::Water, {0, 0, 0});
        ASSERT_TRUE(water);
        EXPECT_TRUE(h.log.Contains(c.says)) << c.says;
        // The first two cases need a second log line that names the item; in the third the same
        // line meets both checks.
        EXPECT_TRUE(h.log.Contains("Water#?: the water model has no")) << "the item is named";
        pb->GetTransform()->SetPosition({0, 0, 0});
        h.RunFrames(3);
        EXPECT_FALSE(pb->Owner()->GetComponentInChildren<FootEffectControl>(true)->inWater);
    }
}

}  // namespace
