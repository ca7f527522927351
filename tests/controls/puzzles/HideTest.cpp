// Hiding: bright NoLine boxes and borderless walls hide her through one
// count per unit, so overlapping hiders never expose her, and a hider that
// is switched or deactivated with her inside lets her go.
#include "PuzzleHarness.h"

#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/Wall_Control.h"

#include "characters/FootEffectControl.h"
#include "characters/UnitHide.h"

#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

// She starts at z -5, clear of the hiders the tests put around the origin, so each test begins
// with her visible. Returning there is also how the tests take her out of them.
class HideTest : public ::testing::Test {
protected:
    void SetUp() override { pb = h.Girl({0, 0, -5}); }
    int Layer() { return pb->Owner()->Layer(); }
    // A missing foot effect gives false as well, so only a true result proves that the component
    // exists and is switched off.
    bool FootstepsOff() {
        auto* foot = pb->Owner()->GetComponentInChildren<FootEffectControl>(true);
        return foot && foot->disableEffect;
    }
    // The hiders react while frames run, so a check right after the move alone would still read
    // the old state.
    void StandAt(engine::Vector3 p) {
        pb->GetTransform()->SetPosition(p);
        h.RunFrames(3);
    }
    PuzzleHarness h;
    PlayerBehaviour* pb = nullptr;
};

// The harness sets the threshold to 180 for each channel. The dim box has red and blue at 200 and
// fails on green alone, which shows that one low channel is enough to stop a box from hiding her.
TEST_F(HideTest, ABrightNoLineBoxHidesHerAndADimOneDoesNot) {
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "bright", "0", "200,200,200,255");
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {4, 0, 0}, "dim", "0", "200,100,200,255");
    ASSERT_EQ(Layer(), 9);
    StandAt({0, 0, 0});
    EXPECT_EQ(Layer(), 10) << "layer HideArea";
    EXPECT_TRUE(FootstepsOff());
    EXPECT_EQ(pb->Owner()->GetComponentInChildren<FootEffectControl>(true)->Owner()->Layer(), 9)
        << "only her own object changes layer";
    StandAt({0, 0, -5});
    EXPECT_EQ(Layer(), 9);
    EXPECT_FALSE(FootstepsOff());
    StandAt({4, 0, 0});
    EXPECT_EQ(Layer(), 9) << "green 100 is under the threshold 180";
    EXPECT_FALSE(FootstepsOff());
}

// The centres are 1.2 apart. At x 0.6 she is in both boxes and the count is 2; at 1.6 she is only
// 0.4 from b's centre but outside a, so one hold remains. Her layer may go back only when the last
// hold is released.
TEST_F(HideTest, OverlappingHidersKeepHerHiddenUntilSheLeavesTheLast) {
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "a", "0", "255,255,255,255");
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {1.2f, 0, 0}, "b", "0", "255,255,255,255");
    StandAt({0.6f, 0, 0});  // inside both volumes
    EXPECT_EQ(UnitHide::Count(pb, UnitHide::Kind::Layer), 2);
    StandAt({1.6f, 0, 0});  // out of a, still in b
    EXPECT_EQ(Layer(), 10) << "leaving one hider does not expose her";
    StandAt({1.6f, 0, -5});
    EXPECT_EQ(Layer(), 9);
    EXPECT_FALSE(FootstepsOff());
}

// The waits add up to 2.1 s: the first check falls at 1.5 s, inside the blend, and the second just
// after its end. She never moves, so it is the change to Line that releases her.
TEST_F(HideTest, ASwitchedBoxLetsHerGoAtTheEndOfItsBlend) {
    auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "a", "0", "255,255,255,255");
    StandAt({0, 0, 0});
    ASSERT_EQ(Layer(), 10);
    box->Switch();
    h.Seconds(1.5f);
    EXPECT_EQ(Layer(), 10) << "still hidden during the 2 s blend";
    h.Seconds(0.6f);
    EXPECT_EQ(box->mode, BoxMode::Line);
    EXPECT_EQ(Layer(), 9) << "a solid box hides no one";
    EXPECT_FALSE(FootstepsOff());
}

TEST_F(HideTest, ABoxDeactivatedWithHerInsideLetsHerGo) {
    auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "a", "0", "255,255,255,255");
    StandAt({0, 0, 0});
    ASSERT_EQ(Layer(), 10);
    // The checks follow without a frame in between, so a release left to the next update would
    // fail here.
    box->Owner()->SetActive(false);
    EXPECT_EQ(Layer(), 9) << "the leave notice comes at once";
    EXPECT_FALSE(FootstepsOff());
}

// The count must go 1, 0, 1. If her deactivation did not give the hold back, coming back in would
// make it 2, and a single leave could no longer show her.
TEST_F(HideTest, HerOwnDeactivationInsideAHiderBalancesTheCount) {
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "a", "0", "255,255,255,255");
    StandAt({0, 0, 0});
    ASSERT_EQ(UnitHide::Count(pb, UnitHide::Kind::Layer), 1);
    pb->Owner()->SetActive(false);
    EXPECT_EQ(UnitHide::Count(pb, UnitHide::Kind::Layer), 0);
    pb->Owner()->SetActive(true);
    h.RunFrames(3);
    EXPECT_EQ(UnitHide::Count(pb, UnitHide::Kind::Layer), 1) << "back in, hidden again";
}

// The wall works on her tag and the box on her layer, but both silence her footsteps. Leaving the
// wall must therefore restore the tag at once while the footsteps stay off until the box lets go
// too.
TEST_F(HideTest, ABorderlessWallTagsHerAndABoxAndTheWallCountApart) {
    h.Add<NoBorderWall_Control>(InteractItemType::NoBorderWall, {0, 0, 0}, "w");
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0.6f}, "a", "0", "255,255,255,255");
    StandAt({0, 0, 0});
    EXPECT_EQ(pb->Owner()->Tag(), "HidePlayer");
    EXPECT_TRUE(FootstepsOff());
    StandAt({0, 0, 1.2f});  // out of the wall, inside the box
    EXPECT_EQ(pb->Owner()->Tag(), "Untagged");
    EXPECT_EQ(Layer(), 10);
    EXPECT_TRUE(FootstepsOff()) << "the box still holds her";
    StandAt({0, 0, -5});
    EXPECT_FALSE(FootstepsOff());
}

TEST_F(HideTest, ASightRayFindsHerOnlyWhenSheIsNotHidden) {
    h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "a", "0", "255,255,255,255");
    // An enemy's sight: a ray on her layer (9) only.
    auto sees = [&] {
        // The ray starts behind her, runs along +z at height 0.8 and reaches z 12, so both places
        // she stands in lie on its path. Only her layer can make the difference.
        auto hit = engine::Physics::Raycast({0, 0.8f, -8}, {0, 0, 1}, 20, engine::LayerMask::Of(9));
        return hit && hit->collider && hit->collider->Owner() == pb->Owner();
    };
    StandAt({0, 0, -3});
    EXPECT_TRUE(sees());
    StandAt({0, 0, 0});
    EXPECT_FALSE(sees()) << "hidden on layer 10";
    StandAt({0, 0, -3});
    EXPECT_TRUE(sees());
}

}  // namespace
