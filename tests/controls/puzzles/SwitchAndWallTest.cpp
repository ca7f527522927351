// Levers and walls: the approach and pull, the camera tour in level order
// with its delays, the game paused throughout, the wall's blend and
// controller swap keeping its id, hiding in a borderless wall, and the bad
// records that must not leave the game stuck.
#include "PuzzleHarness.h"

#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/SwitchBase_Control.h"
#include "controls/puzzles/Wall_Control.h"

#include "characters/camera/FollowCamera_Overlook.h"
#include "game/RuntimeGlobalValue_C.h"
#include "framework/Helper.h"
#include "levelmaker/ItemTrace.h"
#include "game/GameSetting.h"
#include "game/PlayerSettings.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

// The corner record of a wall 2 wide and 1 deep, centred on the wall's own position. With the wall
// at x = 0 its right-hand corners land at world x = 1, which the blend test checks on GG_UpRight.
const char* kCorners =
    R"({"positions":[{"x":-1,"y":0,"z":-0.5},{"x":1,"y":0,"z":-0.5},{"x":-1,"y":0,"z":0.5},{"x":1,"y":0,"z":0.5}]})";

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override { pb = h.Girl({0, 0, -1.5f}); }
    // She presses A inside the lever's volume.
    void Pull(SwitchBase_Control* sw) {
        // The position is relative to the lever: for one at the origin she stands at z = -0.7. The
        // three frames after the move let the trigger notice her, because the press needs sw->pb
        // to be set.
        pb->GetTransform()->SetPosition(sw->GetTransform()->Position() + engine::Vector3(0, 0, -0.7f));
        h.RunFrames(3);
        // A failed assertion here leaves Pull only, not the calling test, which then goes on to
        // its own checks.
        ASSERT_TRUE(sw->pb) << "she is inside the lever's volume";
        pb->OnButtonPressed();
        h.RunFrames(1);
    }
    // Runs frames until the item trace holds `what`, at most `seconds`.
    bool RunUntil(const std::string& what, float seconds) {
        // Counts 60 frames to the second, so 5 seconds is at most 300 frames. The trace is read
        // before each frame: an entry that is already there ends the wait at once, without running
        // anything.
        for (int i = 0; i < static_cast<int>(seconds * 60) && h.Traced(what).empty(); ++i) h.RunFrames(1);
        return !h.Traced(what).empty();
    }
    // Gives null both when there is no follow camera and when it has no input parameters, so a
    // comparison with her transform fails instead of crashing.
    engine::Transform* CameraTarget() {
        auto* cam = dynamic_cast<FollowCameraBase*>(pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
        return cam && cam->inputParam ? cam->inputParam->lookAtTarget.Get() : nullptr;
    }
    PuzzleHarness h;
    PlayerBehaviour* pb = nullptr;
};

TEST_F(SwitchTest, TheCameraVisitsTheWallsInLevelOrderWithTheirDelaysAndTheGameResumes) {
    // Built in the opposite order to the lever's "w1,w2", so that level order and id order give
    // different results.
    auto* w2 = h.Add<Wall_Control>(InteractItemType::Wall, {6, 0, 4}, "w2", "", kCorners);
    auto* w1 = h.Add<Wall_Control>(InteractItemType::Wall, {-6, 0, 4}, "w1", "", kCorners);
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1,w2");
    ASSERT_TRUE(w1 && w2 && sw);
    // The tags are read before the pull because a switched wall loses its Wall_Control, after
    // which w1 and w2 no longer point to a live controller.
    const std::string lever = ItemTag(*sw->ownerSII.Get());
    const std::string tag1 = ItemTag(*w1->ownerSII.Get()), tag2 = ItemTag(*w2->ownerSII.Get());
    Pull(sw);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the game is paused from the press on";
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_Main"));
    ASSERT_TRUE(RunUntil("pulled", 5)) << "the approach ends with the pull";
    const double pulled = h.Traced("pulled")[0].realTime;
    h.Seconds(0.75f);
    auto* animator = sw->GetComponentInChildren<engine::Animator>(true);
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->CurrentState(), "S02_Box01_Switch_AniOpen") << "0.7 s after the pull, on real time";
    const float before = animator->NormalizedTime();
    h.RunFrames(6);
    EXPECT_GT(animator->NormalizedTime(), before) << "the lever moves while the game is paused";

    ASSERT_TRUE(RunUntil("switch Wall", 5));
    auto switched = h.Traced("switch Wall");
    ASSERT_TRUE(RunUntil("resume", 6));
    // Read again after the resume, since the first read may hold only the first wall.
    switched = h.Traced("switch Wall");
    ASSERT_EQ(switched.size(), 2u);
    // w2 comes first in the level: level order, not the order of the ids.
    EXPECT_EQ(switched[0].detail, lever + " switch " + tag2);
    EXPECT_EQ(switched[1].detail, lever + " switch " + tag1);
    // The tolerance of 3.0 / 60 is 0.05 s, or three frames. No flight time is added here, unlike
    // in TourPaceTest, so the tour ends about 1.8 + 2.0 + 2.0 = 5.8 s after the pull.
    EXPECT_NEAR(switched[0].realTime - pulled, 1.8, 3.0 / 60) << "first flight 1.8 s after the pull";
    EXPECT_NEAR(switched[1].realTime - switched[0].realTime, 2.0, 3.0 / 60) << "the next 2.0 s after";
    const double resumed = h.Traced("resume")[0].realTime;
    EXPECT_NEAR(resumed - switched[1].realTime, 2.0, 3.0 / 60) << "back 2.0 s after the last";
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_TRUE(UIManager::Instance()->IsShowing("UI_Main"));
    EXPECT_EQ(CameraTarget(), pb->GetTransform()) << "the camera follows her again";
    EXPECT_FALSE(engine::SceneObject::Find("moveObj"));
}

TEST_F(SwitchTest, TheLevelOrderDecidesWhichWallIsVisitedFirst) {
    auto* w2 = h.Add<Wall_Control>(InteractItemType::Wall, {6, 0, 4}, "w2", "", kCorners);
    auto* w1 = h.Add<Wall_Control>(InteractItemType::Wall, {-6, 0, 4}, "w1", "", kCorners);
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1,w2");
    puzzles::SwitchQueue q = sw->GetSwitchControls();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Get()->Id(), "w2");
    EXPECT_EQ(q[1].Get()->Id(), "w1");
    (void)w1;
    (void)w2;
}

// One wall goes through a full round: solid at line value 100, borderless at 0, then solid again.
// The object and its WallBorderCtr stay the same throughout, while the controller component is
// replaced at each change.
TEST_F(SwitchTest, EachWallBlendsAndTurnsBorderlessKeepingItsIdAndASecondPullRestoresIt) {
    auto* wall = h.Add<Wall_Control>(InteractItemType::Wall, {0, 0, 5}, "w1", "", kCorners);
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1");
    // Kept because wall itself must not be used after the first swap; the later checks go through
    // the object and the border, which survive it.
    engine::SceneObject* wallObj = wall->Owner();
    auto* border = wallObj->GetComponent<WallBorderCtr>();
    ASSERT_TRUE(border);
    EXPECT_FLOAT_EQ(border->GetLineValue(), 100);
    EXPECT_FALSE(wallObj->GetComponent<engine::Collider>()->isTrigger);
    EXPECT_EQ(wallObj->Layer(), 11);
    EXPECT_NEAR(pellum::common::Helper::FindChildByName(wallObj->GetTransform(), "GG_UpRight")->Position().x, 1, 1e-4f);

    Pull(sw);
    ASSERT_TRUE(RunUntil("switch Wall", 5));
    // One second into a 2 s blend from 100 to 0 the value should be near 50; the bounds of 20 and
    // 80 leave room around that.
    h.Seconds(1.0f);
    EXPECT_GT(border->GetLineValue(), 20);
    EXPECT_LT(border->GetLineValue(), 80) << "halfway through the 2 s blend, on real time";
    ASSERT_TRUE(RunUntil(" NoBorderWall", 2));
    EXPECT_FALSE(wallObj->GetComponent<Wall_Control>()) << "the solid controller is gone at once";
    ASSERT_TRUE(wallObj->GetComponent<NoBorderWall_Control>());
    EXPECT_EQ(border->Id(), "w1") << "the id survives the swap";
    EXPECT_FLOAT_EQ(border->GetLineValue(), 0);
    EXPECT_TRUE(wallObj->GetComponent<engine::Collider>()->isTrigger);
    ASSERT_TRUE(RunUntil("resume", 6));

    // She walks into the borderless wall and is hidden there.
    pb->GetTransform()->SetPosition({0, 0, 5});
    h.RunFrames(3);
    EXPECT_EQ(pb->Owner()->Tag(), "HidePlayer");
    pb->GetTransform()->SetPosition({0, 0, -0.7f});
    h.RunFrames(3);
    EXPECT_EQ(pb->Owner()->Tag(), "Untagged");

    // Old entries would satisfy the waits below: "resume" from the first tour would end the last
    // RunUntil before the second tour is over.
    h.items.clear();
    pb->OnButtonPressed();
    h.RunFrames(1);
    ASSERT_TRUE(RunUntil("? Wall", 8)) << "the switch finds the wall again under its new type";
    EXPECT_TRUE(wallObj->GetComponent<Wall_Control>());
    EXPECT_FALSE(wallObj->GetComponent<NoBorderWall_Control>());
    EXPECT_FALSE(wallObj->GetComponent<engine::Collider>()->isTrigger);
    EXPECT_FLOAT_EQ(border->GetLineValue(), 100);
    ASSERT_TRUE(RunUntil("resume", 6));
}

// The wall starts borderless and is switched directly, with no lever or tour. She never walks out,
// so the change to solid itself has to undo the hiding. The 2.2 s is a little more than the 2 s
// blend.
TEST_F(SwitchTest, AWallTurningSolidWithHerInsideLetsHerGo) {
    auto* wall = h.Add<NoBorderWall_Control>(InteractItemType::NoBorderWall, {0, 0, 5}, "w1");
    pb->GetTransform()->SetPosition({0, 0, 5});
    h.RunFrames(3);
    ASSERT_EQ(pb->Owner()->Tag(), "HidePlayer");
    wall->borderControl->Switch();
    h.Seconds(2.2f);
    EXPECT_EQ(pb->Owner()->Tag(), "Untagged");
}

TEST_F(SwitchTest, ABoxSwitchTogglesItsBoxesAfterTheirBlend) {
    auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 6}, "b1", "1", "0,0,255,255");
    auto* sw = h.Add<ColorBoxSwitch_Control>(InteractItemType::ColorBoxSwitch, {0, 0, 0}, "b1");
    Pull(sw);
    // This entry marks the start of the blend and the NoLine entry its end, so the mode is read
    // right here, when it must still be Line.
    ASSERT_TRUE(RunUntil("switch ColorBox", 5));
    EXPECT_EQ(box->mode, BoxMode::Line) << "the mode changes only when the blend ends";
    ASSERT_TRUE(RunUntil(" NoLine", 3));
    EXPECT_FLOAT_EQ(box->GetLineValue(), 0);
    ASSERT_TRUE(RunUntil("resume", 5));
}

// With an empty queue there is no flight to a wall, so the 1.8 s wait drops out and only the 2.0 s
// before the way back remains. The resume has to come all the same, or the game would stay paused.
TEST_F(SwitchTest, ASwitchNamingNoTargetFliesBackAfterTwoSecondsAndResumes) {
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "nothing");
    Pull(sw);
    ASSERT_TRUE(RunUntil("pulled", 5));
    const double pulled = h.Traced("pulled")[0].realTime;
    EXPECT_TRUE(h.log.Contains("simpleData \"nothing\" names no target"));
    ASSERT_TRUE(RunUntil("resume", 4));
    EXPECT_NEAR(h.Traced("resume")[0].realTime - pulled, 2.0, 3.0 / 60);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(SwitchTest, PressesDuringTheCutSceneAreIgnored) {
    h.Add<Wall_Control>(InteractItemType::Wall, {0, 0, 5}, "w1", "", kCorners);
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1");
    Pull(sw);
    // One press in each of 30 frames, over the half second after the first one. Had any of them
    // restarted the lever, the trace would hold more than one pull or switch.
    for (int i = 0; i < 30; ++i) {
        pb->OnButtonPressed();
        h.RunFrames(1);
    }
    ASSERT_TRUE(RunUntil("resume", 8));
    EXPECT_EQ(h.Traced("pulled").size(), 1u);
    EXPECT_EQ(h.Traced("switch Wall").size(), 1u);
}

// The tour at the game's own camera speed, with and without reduced
// motion: the same walls in the same order with the game standing still
// throughout; reduced motion flies three times as fast and waits 0.35 of
// the time before each flight to a wall, but keeps the full 2 s before
// the flight back, so the last wall's blend is over when the game runs.
class TourPaceTest : public SwitchTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SwitchTest::SetUp();
        // Reset before the parameter is written, so that settings left by an earlier test do not
        // mix with this one.
        PlayerSettings::ResetForTests();
        PlayerSettings::Current().reducedMotion = GetParam();
        GameSetting::Instance().cameraMoveSpeed = 6;
    }
    // PlayerSettings::Current() outlives the test, so reduced motion would otherwise carry over
    // into the tests that run next.
    void TearDown() override { PlayerSettings::ResetForTests(); }
};

TEST_P(TourPaceTest, TheTourSwitchesTheSameWallsInOrderPausedAtItsPace) {
    const bool reduced = GetParam();
    const double speed = reduced ? 18 : 6;
    // Reduced motion gives 1.8 * 0.35 = 0.63 s before the first flight and 2.0 * 0.35 = 0.7 s
    // before the next.
    const double firstWait = reduced ? 1.8 * 0.35 : 1.8, nextWait = reduced ? 2.0 * 0.35 : 2.0;
    auto* w2 = h.Add<Wall_Control>(InteractItemType::Wall, {6, 0, 4}, "w2", "", kCorners);
    auto* w1 = h.Add<Wall_Control>(InteractItemType::Wall, {-6, 0, 4}, "w1", "", kCorners);
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1,w2");
    ASSERT_TRUE(w1 && w2 && sw);
    // A switched wall changes its controller: keep what is needed now.
    const std::string tag1 = ItemTag(*w1->ownerSII.Get()), tag2 = ItemTag(*w2->ownerSII.Get());
    const engine::Vector3 at1 = w1->GetTransform()->Position(), at2 = w2->GetTransform()->Position();
    Pull(sw);
    ASSERT_TRUE(RunUntil("pulled", 5));
    const double pulled = h.Traced("pulled")[0].realTime;
    // Taken at the pull and not at the press, as the approach may move her; the first and the last
    // flight are measured from this point.
    const engine::Vector3 her = pb->GetTransform()->Position();
    bool paused = true;
    // At most 840 frames, or 14 s. The usual pace takes longest: 5.8 s of waits plus three
    // flights, of which the one between the walls takes 12 / 6 = 2 s.
    for (int i = 0; i < 14 * 60 && h.Traced("resume").empty(); ++i) {
        // Sampled before each frame, and a single frame at another scale leaves the flag false for
        // good. The loop ends at the resume, so the running game after it is not sampled.
        paused &= engine::Time::TimeScale() == 0.f;
        h.RunFrames(1);
    }
    ASSERT_EQ(h.Traced("resume").size(), 1u);
    EXPECT_TRUE(paused) << "the game stands still until the tour is over";
    const auto switched = h.Traced("switch Wall");
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_NE(switched[0].detail.find("switch " + tag2), std::string::npos) << "level order";
    EXPECT_NE(switched[1].detail.find("switch " + tag1), std::string::npos);
    const double d1 = engine::Vector3::Distance(her, at2);
    const double d2 = engine::Vector3::Distance(at2, at1);
    const double d3 = engine::Vector3::Distance(at1, her);
    const double frames = 4.0 / 60;
    EXPECT_NEAR(switched[0].realTime - pulled, firstWait + d1 / speed, frames);
    // The walls are 12 apart, so this is 2.0 + 12 / 6 = 4.0 s at the usual pace and 0.7 + 12 / 18,
    // about 1.37 s, with reduced motion.
    EXPECT_NEAR(switched[1].realTime - switched[0].realTime, nextWait + d2 / speed, frames);
    EXPECT_NEAR(h.Traced("resume")[0].realTime - switched[1].realTime, 2.0 + d3 / speed, frames);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(ReducedMotion, TourPaceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Reduced" : "Usual"; });

TEST(SwitchRecord, ALeverWithoutItsHintNeverReacts) {
    PuzzleHarness h;
    h.AddTemplate("Interact/WallSwitch", R"({"name":"WallSwitch","components":[
        {"type":"engine.BoxCollider","center":[0,1,0],"size":[2,2,2],"isTrigger":true}]})");
    auto* sw = h.Add<WallSwitch_Control>(InteractItemType::WallSwitch, {0, 0, 0}, "w1");
    // At z = -0.7 she is inside the box, which reaches from z = -1 to 1, so it is the missing hint
    // and not her position that keeps sw->pb null.
    PlayerBehaviour* pb = h.Girl({0, 0, -0.7f});
    EXPECT_TRUE(h.log.Contains("no \"AButton\" child"));
    h.RunFrames(3);
    EXPECT_FALSE(sw->pb);
    pb->OnButtonPressed();
    h.Seconds(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST(WallRecord, AWallWithoutACornerPieceStillGetsItsIdAndBorder) {
    PuzzleHarness h;
    // Three of the four corner pieces are there; GG_UpRight is left out. The material starts with
    // _Line at 0, so the 100 checked below has to come from the wall's setup.
    h.AddTemplate("Interact/Wall", R"({"name":"Wall","components":[{"type":"engine.BoxCollider","size":[2,2,1]}],
        "children":[{"name":"Body","components":[{"type":"engine.SkinnedMeshRenderer","mesh":"Cube",
          "materials":[{"shader":"Custom/BorderLine","_Line":0}]}]},
          {"name":"GG_LeftDown"},{"name":"GG_RightDown"},{"name":"GG_UpLeft"}]})");
    auto* wall = h.Add<Wall_Control>(InteractItemType::Wall, {0, 0, 0}, "w9", "", kCorners);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(h.log.Contains("no corner piece \"GG_UpRight\"")) << "names the missing piece";
    EXPECT_EQ(wall->borderControl->Id(), "w9");
    EXPECT_FLOAT_EQ(wall->borderControl->GetLineValue(), 100);
    // An empty corner list is rejected with a log line, yet the id is still set.
    auto* bad = h.Add<Wall_Control>(InteractItemType::Wall, {3, 0, 0}, "w8", "", R"({"positions":[]})");
    EXPECT_TRUE(h.log.Contains("simpleData3 does not hold four corner positions"));
    EXPECT_EQ(bad->borderControl->Id(), "w8");
}

TEST(WallRecord, APooledWallThatChangedKindComesBackWithOneController) {
    PuzzleHarness h;
    auto* wall = h.Add<Wall_Control>(InteractItemType::Wall, {0, 0, 0}, "w1");
    engine::SceneObject* obj = wall->Owner();
    wall->borderControl->Switch();
    h.Seconds(2.2f);
    // Without a finished swap the rest would prove nothing: the object has to carry the borderless
    // controller when the Wall record arrives.
    ASSERT_TRUE(obj->GetComponent<NoBorderWall_Control>());
    // Built again from a Wall record (as the pool does on the next level).
    auto item = std::make_shared<InteractItem>();
    item->type = InteractItemType::Wall;
    item->scale = {1, 1, 1};
    item->simpleData = "w2";
    obj->GetComponent<ScenceInteractItem>()->SetInnerData(item);
    EXPECT_FALSE(obj->GetComponent<NoBorderWall_Control>());
    ASSERT_TRUE(obj->GetComponent<Wall_Control>());
    EXPECT_EQ(obj->GetComponent<WallBorderCtr>()->Id(), "w2");
}

}  // namespace
