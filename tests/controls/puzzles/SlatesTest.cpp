// The slate puzzle: the order check, the stars' flashing order and rhythm,
// steps recorded once per entry, the lever that shows the slates and clears
// the record, opening the wall, and the records without a wall or star.
#include "PuzzleHarness.h"

#include "controls/puzzles/SlatesSwitch_Control.h"
#include "controls/puzzles/Wall_Control.h"

#include "framework/Helper.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

using Steps = std::vector<std::string>;

TEST(SlateOrder, StepsMatchEntryByEntry) {
    EXPECT_TRUE(SlatesSwitch_Control::StepsMatch({"3", "1", "2"}, {"3", "1", "2"}));
    EXPECT_FALSE(SlatesSwitch_Control::StepsMatch({"3", "1"}, {"3", "1", "2"})) << "not yet";
    // The record ends in the right order 3, 1, 2, yet it fails: the whole record is compared, not
    // its tail.
    EXPECT_FALSE(SlatesSwitch_Control::StepsMatch({"3", "2", "3", "1", "2"}, {"3", "1", "2"}))
        << "a wrong step spoils the record";
    // Joined together, both sides read "112", so comparing the joined text would wrongly accept
    // this.
    EXPECT_FALSE(SlatesSwitch_Control::StepsMatch({"1", "12"}, {"11", "2"})) << "the same letters, other steps";
    // A step too many fails as well, so the lengths must be equal.
    EXPECT_FALSE(SlatesSwitch_Control::StepsMatch({"3", "1", "2", "3"}, {"3", "1", "2"}));
}

// Slates 1, 2, 3 in a row, stars 1, 2, 3, a wall and the slate lever with
// the order 3, 1, 2.
class SlatesTest : public ::testing::Test {
protected:
    // Everything the lever refers to is built before it, and the wait at the end lets it bind.
    // Slates stand at x 3, 6 and 9 and the stars six units behind them. Star 2 uses the other star
    // type, so both types are covered.
    void SetUp() override {
        for (int i = 1; i <= 3; ++i) {
            slates.push_back(h.Add<StarSlates_Control>(InteractItemType::StarSlates, {3.f * i, 0, 0}, std::to_string(i)));
            stars.push_back(h.Add<Star_Control>(i == 2 ? InteractItemType::Star2 : InteractItemType::Star,
                                                {3.f * i, 0, 6}, std::to_string(i), "1.5"));
        }
        // The scene object is kept because it outlives the controller: opening the wall puts
        // another controller on the same object.
        wallObj = h.Add<Wall_Control>(InteractItemType::Wall, {6, 0, 12}, "door")->Owner();
        sw = h.Add<SlatesSwitch_Control>(InteractItemType::SlatesSwitch, {-4, 0, 0}, "3,1,2", "door", "2");
        pb = h.Girl({0, 0, -4});
        h.Seconds(1.1f);  // the switch binds its slates a second after it is built
    }
    // One full step: onto the slate, then three units back off it, so that the next call is a new
    // entry even on the same slate.
    void Step(int slate) {
        pb->GetTransform()->SetPosition({3.f * slate, 0, 0});
        h.RunFrames(3);
        pb->GetTransform()->SetPosition({3.f * slate, 0, -3});
        // The wait follows the tuning value, so it still covers the press if that changes. With
        // the harness's 0.4 s it is 0.4 * 1.25 + 0.1 = 0.6 s.
        h.Seconds(GameSetting::Instance().slatesBaseTime * 1.25f + 0.1f);
    }
    // Counts frames at 60 to the second, so it keeps going while the time scale is 0. The trace is
    // searched from the start of the test, so text that has already appeared returns true at once;
    // waiting for a second occurrence needs another way.
    bool RunUntil(const std::string& what, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && h.Traced(what).empty(); ++i) h.RunFrames(1);
        return !h.Traced(what).empty();
    }
    // She has to stand at the lever before the button means anything. The helper then waits for
    // the reset and for the game to resume, so that the steps that follow are made in running
    // time, and moves her away from the lever.
    void PullLever() {
        pb->GetTransform()->SetPosition({-4, 0, -0.7f});
        h.RunFrames(3);
        pb->OnButtonPressed();
        ASSERT_TRUE(RunUntil(" reset", 8));
        ASSERT_TRUE(RunUntil("resume", 8));
        pb->GetTransform()->SetPosition({0, 0, -4});
        h.RunFrames(3);
    }
    // Takes the star's number from 1 to 3, not its index.
    float PointAlpha(int star) {
        return stars[static_cast<size_t>(star - 1)]->pointMesh->GetMaterial()->GetColor("_TintColor").a;
    }
    PuzzleHarness h;
    std::vector<StarSlates_Control*> slates;
    std::vector<Star_Control*> stars;
    engine::SceneObject* wallObj = nullptr;  // its controller changes
    SlatesSwitch_Control* sw = nullptr;
    PlayerBehaviour* pb = nullptr;
};

// The stars are stored in the order of the lever's first data field, "3,1,2", not in the order
// they were built. The second field names the wall and the third the centre slate.
TEST_F(SlatesTest, InitFindsTheSlatesTheWallTheCentreAndTheStarsInOrder) {
    for (auto* s : slates) EXPECT_EQ(s->slatesSwitch_Control.Get(), sw);
    ASSERT_TRUE(sw->wall_Control.Get());
    EXPECT_EQ(sw->wall_Control.Get()->Id(), "door");
    ASSERT_TRUE(sw->centerSlates.Get());
    EXPECT_EQ(sw->centerSlates.Get()->Id(), "2");
    ASSERT_EQ(sw->stars.size(), 3u);
    EXPECT_EQ(sw->stars[0]->id, 3);
    EXPECT_EQ(sw->stars[1]->id, 1);
    EXPECT_EQ(sw->stars[2]->id, 2) << "a Star2 counts as a star";
}

TEST_F(SlatesTest, StarsFlashInTheOrderOneSecondApartThenPauseFourSeconds) {
    // Each flash fades the point out over 0.5 s and back: sample its alpha
    // every frame and note when each star is dimmest.
    std::vector<std::pair<int, double>> dips;
    // Indexed by star number, so entry 0 is unused. It remembers whether a star was dim on the
    // last frame, so that a dip lasting several frames is noted once, at its first frame.
    std::vector<bool> down(4, false);
    const double t0 = engine::Time::GameTime();
    // 900 frames are 15 s. A cycle lasts 7 s, so this holds at least the four dips needed to see
    // the order start again.
    for (int f = 0; f < 60 * 15; ++f) {
        h.RunFrames(1);
        for (int s = 1; s <= 3; ++s) {
            // Dim means under a fifth of the star's own starting alpha, so the test does not
            // depend on how bright the material is.
            const bool dim = PointAlpha(s) < 0.2f * stars[static_cast<size_t>(s - 1)]->originColor.a;
            if (dim && !down[static_cast<size_t>(s)]) dips.emplace_back(s, engine::Time::GameTime() - t0);
            down[static_cast<size_t>(s)] = dim;
        }
    }
    ASSERT_GE(dips.size(), 4u);
    // The cycle: 3, 1, 2, with the next 3 after 1 + 1 + 1 + 4 s.
    EXPECT_EQ(dips[0].first, 3);
    EXPECT_EQ(dips[1].first, 1);
    EXPECT_EQ(dips[2].first, 2);
    EXPECT_EQ(dips[3].first, 3);
    EXPECT_NEAR(dips[1].second - dips[0].second, 1.0, 0.05);
    EXPECT_NEAR(dips[2].second - dips[1].second, 1.0, 0.05);
    // The usual 1 s plus the pause of 4 s. From one flash of star 3 to its next it is 1 + 1 + 5 =
    // 7 s.
    EXPECT_NEAR(dips[3].second - dips[2].second, 5.0, 0.05);
}

// With only a height given, the mirror sits at the negative of it: 1.5 gives -1.5. A third data
// field places the mirror itself, and the height no longer decides where it is.
TEST_F(SlatesTest, AStarsPointAndMirrorSitAtItsHeight) {
    auto* star = stars[0];
    auto* point = pellum::common::Helper::FindChildByName(star->GetTransform(), "Network_Point");
    auto* mirror = pellum::common::Helper::FindChildByName(star->GetTransform(), "Network_Point_Mirror");
    EXPECT_NEAR(point->LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(mirror->LocalPosition().y, -1.5f, 1e-5f);
    auto* placed = h.Add<Star_Control>(InteractItemType::Star, {0, 0, 9}, "7", "2", "0.5,1,-2");
    auto* m2 = pellum::common::Helper::FindChildByName(placed->GetTransform(), "Network_Point_Mirror");
    EXPECT_NEAR((m2->LocalPosition() - engine::Vector3(0.5f, 1, -2)).Magnitude(), 0, 1e-5f);
}

TEST_F(SlatesTest, TheFaintLineJoinsAStarToItsMirrorWhereverTheyAre) {
    // The line is a 2-unit cylinder along its local y: half its length is its y scale.
    struct Case {
        const char* height;
        const char* mirror;
        engine::Vector3 from, to;
    };
    // The last case is the sideways one: from (0,1,0) to (2,1,0) the middle is (1,1,0), the length
    // 2 gives a y scale of 1, and the line's up axis must turn to +x. The first has its middle at
    // the origin, length 3 and scale 1.5, pointing down.
    const Case cases[] = {
        {"1.5", "", {0, 1.5f, 0}, {0, -1.5f, 0}},
        {"1.2", "0,0.2,0", {0, 1.2f, 0}, {0, 0.2f, 0}},
        {"1", "2,1,0", {0, 1, 0}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " / " + c.mirror);
        auto* star = h.Add<Star_Control>(InteractItemType::Star, {0, 0, 12}, "8", c.height, c.mirror);
        auto* line = pellum::common::Helper::FindChildByName(star->GetTransform(), "Network_Line");
        ASSERT_TRUE(line);
        const engine::Vector3 d = c.to - c.from;
        EXPECT_NEAR((line->LocalPosition() - (c.from + c.to) * 0.5f).Magnitude(), 0, 1e-4f);
        EXPECT_NEAR(line->LocalScale().y, d.Magnitude() * 0.5f, 1e-4f);
        // Turning the up axis by the line's rotation gives the direction it points in, which must
        // match the unit vector from star to mirror, sign included.
        const engine::Vector3 along = line->LocalRotation() * engine::Vector3::Up();
        EXPECT_NEAR((along - d / d.Magnitude()).Magnitude(), 0, 1e-4f);
    }
}

// The game is already stopped when the last step is completed, so the wall has to open without the
// cut-scene. Otherwise the cut-scene's resume would end a pause that belongs to the menu.
TEST_F(SlatesTest, ALastStepEndingWhileTheGameStandsOpensTheWallWithoutACutScene) {
    Step(3);
    Step(1);
    // On the last slate, then the pause menu: the press ends on real time.
    pb->GetTransform()->SetPosition({6, 0, 0});
    // These frames run before the pause so that she is already on the slate when time stops.
    h.RunFrames(3);
    engine::Time::SetTimeScale(0);  // as the pause menu does
    ASSERT_TRUE(RunUntil(" solved", 3));
    EXPECT_TRUE(h.log.Contains("Open Door!"));
    ASSERT_TRUE(RunUntil(" NoBorderWall", 4)) << "the wall opens all the same";
    h.RunFrames(10);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the pause stands until its menu resumes";
    EXPECT_TRUE(h.Traced(" resume").empty()) << "no cut-scene ran";
    // No cut-scene ran to restore the scale, so the test sets it back itself.
    engine::Time::SetTimeScale(1);
}

// The record is checked only after the third step; two right steps must do nothing yet. From then
// on the order is fixed: the game pauses, the wall changes, the game resumes.
TEST_F(SlatesTest, TheRightOrderOpensTheWallThroughTheCutScene) {
    Step(3);
    Step(1);
    EXPECT_FALSE(h.log.Contains("Open Door!"));
    Step(2);
    EXPECT_EQ(sw->stepOnRecords, (Steps{"3", "1", "2"}));
    EXPECT_TRUE(h.log.Contains("Open Door!"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the cut-scene pauses the game";
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_Main"));
    ASSERT_TRUE(RunUntil(" NoBorderWall", 6)) << "the wall opens";
    ASSERT_TRUE(RunUntil("resume", 6));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    // The same object now carries the borderless controller, so the wall was changed in place.
    EXPECT_TRUE(wallObj->GetComponent<NoBorderWall_Control>());
}

// The last three steps are right, but the record still holds 3 and 2 before them. Only an emptied
// record can match again, and the lever is what empties it.
TEST_F(SlatesTest, AWrongStepNeedsTheLeverBeforeTheRightOrderWorks) {
    Step(3);
    Step(2);
    Step(3);
    Step(1);
    Step(2);
    EXPECT_FALSE(h.log.Contains("Open Door!")) << "3, 2, 3, 1, 2 without the lever";
    PullLever();
    EXPECT_TRUE(sw->stepOnRecords.empty()) << "the lever clears the record";
    Step(3);
    Step(1);
    Step(2);
    EXPECT_TRUE(h.log.Contains("Open Door!"));
}

// Two seconds on a slate give one record, since entering counts and staying does not. Three frames
// off it are enough for the next entry to count, even though it is the same slate.
TEST_F(SlatesTest, StandingOnASlateRecordsOneStepAndSteppingOnAgainAnother) {
    pb->GetTransform()->SetPosition({3, 0, 0});
    h.Seconds(2);
    EXPECT_EQ(sw->stepOnRecords, (Steps{"1"}));
    pb->GetTransform()->SetPosition({3, 0, -3});
    h.RunFrames(3);
    pb->GetTransform()->SetPosition({3, 0, 0});
    h.Seconds(1);
    EXPECT_EQ(sw->stepOnRecords, (Steps{"1", "1"}));
}

// The lever is worked by hand here because PullLever waits until the game resumes, by which time
// the dip would be over.
TEST_F(SlatesTest, TheLeverBobsEverySlate) {
    const float rest = slates[0]->mesh_block->GetTransform()->Position().y;
    pb->GetTransform()->SetPosition({-4, 0, -0.7f});
    h.RunFrames(3);
    pb->OnButtonPressed();
    ASSERT_TRUE(RunUntil(" reset", 8));
    // 0.4 * 1.5 = 0.6 s after the reset, when the blocks are down by more than 0.05. A second
    // after the resume they must be back at their resting height.
    h.Seconds(GameSetting::Instance().slatesBaseTime * 1.5f);
    for (auto* s : slates) EXPECT_LT(s->mesh_block->GetTransform()->Position().y, rest - 0.05f);
    ASSERT_TRUE(RunUntil("resume", 8));
    h.Seconds(1);
    for (auto* s : slates) EXPECT_NEAR(s->mesh_block->GetTransform()->Position().y, rest, 1e-3f);
}

// Bad references must not stop the puzzle: the lever names a wall that does not exist and the star
// has an id that is no number. Both are reported in the log, the star's id becomes 0, and the
// steps are still recorded and checked.
TEST(SlatesRecord, WithoutItsWallTheOrderIsStillCheckedAndNothingOpens) {
    PuzzleHarness h;
    for (int i = 1; i <= 2; ++i) h.Add<StarSlates_Control>(InteractItemType::StarSlates, {3.f * i, 0, 0}, std::to_string(i));
    auto* sw = h.Add<SlatesSwitch_Control>(InteractItemType::SlatesSwitch, {-4, 0, 0}, "1,2", "gone", "");
    auto* star = h.Add<Star_Control>(InteractItemType::Star, {0, 0, 6}, "x1");
    PlayerBehaviour* pb = h.Girl({0, 0, -4});
    h.Seconds(1.1f);
    EXPECT_TRUE(h.log.Contains("simpleData2 \"gone\" names no Wall"));
    EXPECT_TRUE(h.log.Contains("simpleData \"x1\" is not a star id"));
    EXPECT_EQ(star->id, 0);
    for (int i = 1; i <= 2; ++i) {
        pb->GetTransform()->SetPosition({3.f * i, 0, 0});
        h.RunFrames(3);
        pb->GetTransform()->SetPosition({3.f * i, 0, -3});
        h.Seconds(1);
    }
    EXPECT_TRUE(h.log.Contains("Open Door!"));
    // With no wall to show, the solved order must leave the game running.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "no cut-scene";
    EXPECT_EQ(sw->stepOnRecords, (Steps{"1", "2"}));
}

}  // namespace
