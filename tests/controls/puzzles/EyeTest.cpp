// Eyes: the pupil turns towards the nearest visible girl or enemy within
// its limits; closed eyes open and close on time.
#include "PuzzleHarness.h"
#include "controls/enemies/EnemiesHarness.h"

#include "controls/puzzles/Eye_Control.h"

#include "game/GameSetting.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

class EyeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting lives in a singleton, so it is set here to keep the lid timings below
        // independent of any other value.
        GameSetting::Instance().eyeAnimTime = 0.8f;
        pb = h.Girl({0, 0, -20});
    }
    void GirlAt(engine::Vector3 p) { pb->GetTransform()->SetPosition(p); }
    PuzzleHarness h;
    PlayerBehaviour* pb = nullptr;
};

// The offset comes from the unit direction to her, not from the raw distance. For (0.4, -1, 1) the
// length is 1.4697, so x is 0.2 / 1.4697, about 0.136, and y is -0.08 / 1.4697, about -0.054.
// Straight ahead the unit 1 gives 0.2, which is clamped to 0.18.
TEST_F(EyeTest, ThePupilOffsetFollowsTheTargetInTheEyesOwnSpaceWithinItsLimits) {
    struct Case {
        const char* where;
        engine::Vector3 girl;  // relative to the eye
        // The eye's heading. At 90 it faces +x and its right is -z, so a girl at +z is on its left
        // and the pupil's y becomes +0.08.
        float yaw;
        float x, y;
        float tolerance = 1e-3f;  // her feet rest a little above the floor
    };
    // x = forward (local z) * 0.2 clamped to 0.18, y = -right (local x) * 0.2 clamped to 0.08.
    const Case cases[] = {
        {"right", {5, 0, 0}, 0, 0, -0.08f},
        {"left", {-5, 0, 0}, 0, 0, 0.08f},
        {"ahead (up the screen)", {0, 0, 5}, 0, 0.18f, 0},
        {"behind (down the screen)", {0, 0, -5}, 0, -0.18f, 0},
        {"ahead of an eye turned right", {0, 0, 5}, 90, 0, 0.08f},
        {"inside the limits", {0.4f, -1, 1}, 0, 0.2f / 1.4697f, -0.08f / 1.4697f, 0.01f},
    };
    int n = 0;
    for (const Case& c : cases) {
        // n is incremented first, so the eyes stand at x = -31, -17, -3 and so on, 14 apart; each
        // case gets its own place although earlier eyes remain.
        const engine::Vector3 at(14.f * ++n - 45.f, 1, 20);  // on the floor
        auto* eye = h.Add<Eye_Control>(InteractItemType::Eye, at, {}, {}, {}, c.yaw);
        ASSERT_TRUE(eye) << c.where;
        GirlAt(at + c.girl);
        h.RunFrames(2);
        EXPECT_TRUE(eye->inTweening) << c.where << ": a new target is turned to over 0.5 s";
        h.Seconds(0.55f);
        EXPECT_FALSE(eye->inTweening) << c.where;
        EXPECT_NEAR(eye->EyePos().x, c.x, c.tolerance) << c.where;
        EXPECT_NEAR(eye->EyePos().y, c.y, c.tolerance) << c.where;
        GirlAt({0, 0, -20});
        h.RunFrames(2);
    }
}

TEST_F(EyeTest, TheTurnToANewTargetTakesHalfASecondThenTheEyeTracksAtOnce) {
    auto* eye = h.Add<Eye_Control>(InteractItemType::Eye, {0, 1, 0});
    GirlAt({0, 0, 5});
    h.RunFrames(2);
    h.Seconds(0.25f);
    // The two wide bounds only require the pupil to be between start and end, so the test does not
    // depend on the shape of the tween.
    EXPECT_GT(eye->EyePos().x, 0.01f);
    EXPECT_LT(eye->EyePos().x, 0.17f) << "still on its way";
    h.Seconds(0.3f);
    EXPECT_NEAR(eye->EyePos().x, 0.18f, 1e-3);
    GirlAt({5, 0, 0});  // the same target moves: no tween
    h.RunFrames(2);
    EXPECT_FALSE(eye->inTweening);
    EXPECT_NEAR(eye->EyePos().y, -0.08f, 1e-3);
    // One entry for two positions: a look is traced when the target changes, not when it moves.
    ASSERT_EQ(h.Traced("look").size(), 1u);
    EXPECT_EQ(h.Traced("look")[0].detail, "Eye#? look girl");
}

TEST_F(EyeTest, WithTheGirlHiddenAndNoEnemiesThePupilStaysWhereItWas) {
    auto* eye = h.Add<Eye_Control>(InteractItemType::Eye, {0, 1, 0});
    GirlAt({0, 0, 6});
    h.Seconds(0.6f);
    const engine::Vector2 was = eye->EyePos();
    for (auto hide : {0, 1}) {
        if (hide == 0) pb->Owner()->SetLayer(10);
        else {
            // Back on layer 9, so that in this second pass the tag alone has to hide her.
            pb->Owner()->SetLayer(9);
            pb->Owner()->SetTag("HidePlayer");
        }
        // If she were still seen here, y would go to -0.08, so an unchanged pupil shows that she
        // is ignored.
        GirlAt({5, 0, 0});
        h.Seconds(0.6f);
        EXPECT_NEAR(eye->EyePos().x, was.x, 1e-4);
        EXPECT_NEAR(eye->EyePos().y, was.y, 1e-4);
    }
}

TEST(EyeAndEnemy, ANearerEnemyTakesTheEyeFromTheGirl) {
    enemies_test::EnemiesHarness h;
    RegisterPuzzleControlTypes();
    // The eye's template is read from the folder in QR_CONTENT, or from "content" under the
    // working directory when the variable is not set.
    const char* content = std::getenv("QR_CONTENT");
    h.AddTemplate("Interact/Eye", testing_support::Slurp(std::string(content ? content : "content") +
                                                         "/Resources/Interact/Eye.json"));
    PlayerBehaviour* pb = h.Girl({0, 0, -6});  // behind the enemy's back
    auto item = std::make_shared<InteractItem>();
    item->type = InteractItemType::Eye;
    item->position = {0, 1, 0};
    item->scale = {1, 1, 1};
    ScenceInteractObjectManager::Instance()->AddObject(item);
    auto* eye = ScenceInteractObjectManager::Instance()->GetItemsByType({InteractItemType::Eye})[0]
                    ->Owner()->GetComponent<Eye_Control>();
    ASSERT_TRUE(eye);
    h.Seconds(0.6f);
    ASSERT_NEAR(eye->EyePos().x, -0.18f, 1e-3) << "the girl behind the eye";
    // Seen from the eye at height 1, the enemy is about 3.2 away and the girl about 6.1, so the
    // enemy wins. It stands to the left, which moves the pupil to positive y.
    auto* enemy = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {-3, 0, 0});
    ASSERT_TRUE(enemy);
    h.Seconds(0.7f);
    EXPECT_NEAR(eye->EyePos().y, 0.08f, 1e-3) << "the enemy to the left is nearer";
    enemy->Owner()->SetActive(false);
    h.Seconds(0.7f);
    EXPECT_NEAR(eye->EyePos().x, -0.18f, 1e-3) << "an inactive enemy is not looked at";
    (void)pb;
}

class ClosedEyeTest : public EyeTest {
protected:
    // openTime is passed as the record's text, so tests can also give values that are not numbers.
    EyeClosed_Control* Eye(const std::string& openTime) {
        return h.Add<EyeClosed_Control>(InteractItemType::EyeClosed, {0, 1, 0}, openTime);
    }
};

// The lid runs from frame 0, shut, to frame 7, open. AniSwitch becomes 1 when the opening is
// complete and drops to 0 as soon as the closing begins, while the frame is still on its way down.
TEST_F(ClosedEyeTest, ItOpensOverTheAnimTimeStaysForItsOpenTimeAndClosesOverASecond) {
    auto* eye = Eye("2");
    ASSERT_TRUE(eye);
    EXPECT_FLOAT_EQ(eye->Frame(), 0);
    EXPECT_FLOAT_EQ(eye->AniSwitch(), 0);
    eye->Open();
    h.Seconds(0.4f);
    EXPECT_NEAR(eye->Frame(), 3.5f, 0.3f) << "half of the 0.8 s opening";
    EXPECT_FALSE(eye->isOpened);
    h.Seconds(0.45f);
    EXPECT_FLOAT_EQ(eye->Frame(), 7);
    EXPECT_FLOAT_EQ(eye->AniSwitch(), 1);
    EXPECT_TRUE(eye->isOpened);
    // The open time counts from the call to Open and so includes the 0.8 s opening: with 2 s the
    // closing starts at 2 s and ends at 3 s.
    h.Seconds(1.1f);  // 1.95 s after Open
    EXPECT_FLOAT_EQ(eye->AniSwitch(), 1) << "open for 2 s";
    h.Seconds(0.55f);  // 2.5 s: half way through the 1 s closing
    EXPECT_NEAR(eye->Frame(), 3.5f, 0.4f);
    EXPECT_FLOAT_EQ(eye->AniSwitch(), 0);
    h.Seconds(0.6f);
    EXPECT_FLOAT_EQ(eye->Frame(), 0);
    EXPECT_FALSE(eye->isOpened);
    // Looks are left out because the eye may also trace those; only the order of the lid's own
    // steps is compared.
    std::vector<std::string> seen;
    for (const auto& t : h.items)
        if (t.detail.find(" look ") == std::string::npos) seen.push_back(t.detail);
    EXPECT_EQ(seen, (std::vector<std::string>{"EyeClosed#? opening", "EyeClosed#? opened", "EyeClosed#? closing",
                                              "EyeClosed#? closed"}));
}

TEST_F(ClosedEyeTest, TheOpeningRunsOnRealTime) {
    auto* eye = Eye("0");
    engine::Time::SetTimeScale(0);
    eye->Open();
    h.Seconds(0.9f);
    EXPECT_TRUE(eye->isOpened);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

// Text that does not parse counts as 0 and is logged, and 0 means the eye does not close by
// itself.
TEST_F(ClosedEyeTest, OpenTimeZeroOrNotANumberStaysOpen) {
    for (const char* t : {"0", "soon"}) {
        auto* eye = Eye(t);
        eye->Open();
        h.Seconds(10);
        EXPECT_TRUE(eye->isOpened) << t;
        EXPECT_FLOAT_EQ(eye->Frame(), 7) << t;
    }
    EXPECT_TRUE(h.log.Contains("simpleData (the open time) \"soon\" is not a number"));
}

TEST_F(ClosedEyeTest, OpeningAgainWhileOpenRestartsTheWaitAndDuringTheClosingReopens) {
    auto* eye = Eye("2");
    eye->Open();
    h.Seconds(1.5f);
    eye->Open();  // the 2 s start again
    h.Seconds(1.8f);
    EXPECT_FLOAT_EQ(eye->AniSwitch(), 1) << "3.3 s after the first Open, 1.8 s after the second";
    // The second Open came at 1.5 s, so the closing starts at 3.5 s; this brings the clock to 4.0
    // s, with the lid about half shut.
    h.Seconds(0.7f);  // closing for half a second
    ASSERT_LT(eye->Frame(), 6.5f);
    ASSERT_GT(eye->Frame(), 0.5f);
    const float was = eye->Frame();
    eye->Open();
    h.RunFrames(1);
    EXPECT_GE(eye->Frame(), was) << "it opens again from where the lid was, without snapping shut";
    // A little more than the full 0.8 s opening, enough from any lid position.
    h.Seconds(0.85f);
    EXPECT_FLOAT_EQ(eye->Frame(), 7);
    EXPECT_TRUE(eye->isOpened);
}

}  // namespace
