// Clip playback on a character model: guards, the ignore list, pauses, held
// poses and real-time playback.
#include "CharactersHarness.h"

#include "characters/AnimationController.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane::indiegame;
using engine::WrapMode;

namespace {

// The controller is added to a girl built from the harness template, which already carries the
// engine.Animation that the tests reach through _animation. "Go" moves Body along x and "Open"
// moves it along y, so Body's local position tells which moment of a clip is shown.
class AnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        girl = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Player/Girl"));
        ac = girl->AddComponent<AnimationController>();
        body = girl->GetTransform()->Find("Body");
    }
    // The tests use the result without a null check, so ask only for clips that the girl's
    // template has.
    engine::AnimationState* State(const std::string& clip) { return ac->_animation->GetState(clip); }

    characters_test::CharactersHarness h;
    engine::SceneObject* girl = nullptr;
    AnimationController* ac = nullptr;
    engine::Transform* body = nullptr;
};

TEST_F(AnimationControllerTest, IgnoredClipsRefuseCrossFadesButNotPlays) {
    ASSERT_NE(ac->_animation.Get(), nullptr);
    ac->AddIgnore({"Run", "Go"});
    ac->CrossAnimation("Run", WrapMode::Loop, 0, 0, 1);
    EXPECT_FALSE(ac->IsPlayting("Run"));
    // A refused request must leave no log line either, since the line would suggest that the fade
    // took place.
    EXPECT_FALSE(h.log.Contains("AnimationController CrossAnimation:Run"));

    ac->PlayAnimation("Run", WrapMode::Loop, 0, 1);
    EXPECT_TRUE(ac->IsPlayting("Run"));

    ac->CrossAnimation("Idel", WrapMode::Loop, 1, 0.5f, 2);
    EXPECT_TRUE(h.log.Contains("info: AnimationController CrossAnimation:Idel"));
    EXPECT_EQ(State("Idel")->layer, 1);
    EXPECT_FLOAT_EQ(State("Idel")->speed, 2);
}

// The moving girl asks for her run clip every frame: a run of requests logs
// its first two, not one line per frame; a change, or the same request again
// after a pause, starts a new run.
TEST_F(AnimationControllerTest, RepeatedCrossFadesLogOncePerChange) {
    const char* run = "AnimationController CrossAnimation:Run";
    const char* idle = "AnimationController CrossAnimation:Idel";
    for (int i = 0; i < 30; ++i) {
        ac->CrossAnimation("Run", WrapMode::Loop, 0, 0, 1);
        h.RunFrames(1);
    }
    EXPECT_EQ(h.log.Count(run), 2) << "a run writes its first two lines only";
    EXPECT_TRUE(ac->IsPlayting("Run"));

    struct Step {
        const char* what;
        std::function<void()> between;
        int runLines;  // "Run" lines after the step and one more request
    } steps[] = {
        {"another clip", [&] { ac->CrossAnimation("Idel", WrapMode::Loop, 0, 0, 1); }, 3},
        {"other settings", [&] { ac->CrossAnimation("Run", WrapMode::Loop, 0, 0, 2); }, 5},
        {"a stop", [&] { ac->Stop("Run"); }, 6},
        {"a play", [&] { ac->PlayAnimation("Run", WrapMode::Loop, 0, 1); }, 7},
        {"a sample", [&] { ac->Sample("Go", 0.5f); }, 8},
        {"a second frame of the run", [] {}, 9},
        {"a third frame of the run", [] {}, 9},
        {"a pause", [&] { h.RunFrames(5); }, 10},
    };
    // The steps build on each other: the second and third frames continue the run that began after
    // "a sample", so reordering the table changes the totals.
    for (const Step& st : steps) {
        st.between();
        ac->CrossAnimation("Run", WrapMode::Loop, 0, 0, 1);
        h.RunFrames(1);
        EXPECT_EQ(h.log.Count(run), st.runLines) << "after " << st.what;
    }
    // The table asks for "Idel" once, and the "Run" requests around it must not add to its count.
    EXPECT_EQ(h.log.Count(idle), 1);

    // A clip played once and over is a new start when asked again.
    ac->CrossAnimation("Go", WrapMode::Once, 0, 0, 1);
    h.RunFrames(90);  // 1.5 s; the clip is 0.8 s
    ASSERT_FALSE(ac->IsPlayting("Go"));
    ac->CrossAnimation("Go", WrapMode::Once, 0, 0, 1);
    EXPECT_EQ(h.log.Count("AnimationController CrossAnimation:Go"), 2);
}

// The list keeps duplicates, so two calls with two names give 4 entries. Removal has to take every
// copy: if one "Run" stayed behind, the cross-fade below would still be refused.
TEST_F(AnimationControllerTest, RemovingIgnoresTakesEveryDuplicateAway) {
    ac->AddIgnore({"Run", "Go"});
    ac->AddIgnore({"Run", "Go"});
    EXPECT_EQ(ac->ignoreList.size(), 4u);
    ac->RemoveIgnore({"Run", "Go"});
    EXPECT_TRUE(ac->ignoreList.empty());
    ac->CrossAnimation("Run", WrapMode::Loop, 0, 0, 1);
    EXPECT_TRUE(ac->IsPlayting("Run"));
}

TEST_F(AnimationControllerTest, MissingClipsAndEmptyNamesAreIgnoredSilently) {
    ac->CrossAnimation("Fly", WrapMode::Loop, 0, 0, 1);
    ac->CrossAnimation("", WrapMode::Loop, 0, 0, 1);
    ac->PlayAnimation("Fly", WrapMode::Loop, 0, 1);
    ac->Sample("Fly", 0.5f);
    ac->SetSpeed("Fly", 2);
    // A missing clip has length 0, so callers that wait for a clip's length do not wait at all.
    EXPECT_FLOAT_EQ(ac->AnimationLength("Fly"), 0);
    EXPECT_FLOAT_EQ(ac->AnimationLength("Go"), 0.8f);
    EXPECT_FALSE(h.log.Contains("CrossAnimation:"));
    EXPECT_EQ(h.log.Lines().size(), 0u) << "nothing logged";
}

TEST_F(AnimationControllerTest, SampledPosesAreClampedToTheClip) {
    // The offset is a fraction of the clip and not a time. "Go" lasts 0.8 s and its x equals the
    // elapsed seconds, so 0.5 gives 0.4, 1.5 is clamped to 1 and gives 0.8, and -1 is clamped to
    // 0.
    struct Case {
        float offset, x;
    } cases[] = {{0.5f, 0.4f}, {1.5f, 0.8f}, {-1, 0}};
    // Something must be playing before the first sample, or the check that sampling stops it would
    // prove nothing.
    ac->PlayAnimation("Idel", WrapMode::Loop, 0, 1);
    for (const Case& c : cases) {
        ac->Sample("Go", c.offset);
        EXPECT_NEAR(body->LocalPosition().x, c.x, 1e-3) << c.offset;
        EXPECT_FALSE(ac->_animation->IsPlaying()) << "sampling stops whatever played";
        h.RunFrames(2);
        EXPECT_NEAR(body->LocalPosition().x, c.x, 1e-3) << "the pose holds";
    }
}

TEST_F(AnimationControllerTest, FreezeHoldsTheCurrentPoseUnlessFreezingIsOff) {
    ac->PlayAnimation("Go", WrapMode::Loop, 0, 1);
    h.Seconds(0.25f);
    const float x = body->LocalPosition().x;
    ac->Freeze("Go");
    EXPECT_TRUE(h.log.Contains("info: AnimationController Freeze:Go"));
    h.Seconds(0.25f);
    // In a quarter of a second a running clip would move x by 0.25. The tolerance of 0.02 leaves
    // room for about one frame of movement, 1/60.
    EXPECT_NEAR(body->LocalPosition().x, x, 0.02f);

    ac->canFreeze = false;
    // The earlier Freeze line would otherwise still be found and fail the check below.
    h.log.Clear();
    ac->Freeze("Go");
    EXPECT_FALSE(h.log.Contains("Freeze"));
}

TEST_F(AnimationControllerTest, ResumingFromAPauseGivesEveryClipSpeedOne) {
    ac->SetSpeed("Go", 0.75f);
    ac->PauseAll(true);
    for (engine::AnimationState* s : ac->_animation->States()) EXPECT_FLOAT_EQ(s->speed, 0);
    ac->PauseAll(false);
    EXPECT_FLOAT_EQ(State("Go")->speed, 1);
}

TEST_F(AnimationControllerTest, RealTimePlaybackRunsOneClipLengthWhileGameTimeStands) {
    // The harness puts the time scale back to 1 when it is destroyed, so the test need not do so.
    engine::Time::SetTimeScale(0);
    ac->PlayUnScale("Open", WrapMode::Once);  // 0.5 s, y from 0 to 1
    h.RunFrames(15);                          // 0.25 s of real time
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 0.05f);
    h.RunFrames(15);
    EXPECT_NEAR(body->LocalPosition().y, 1, 1e-3);
    h.RunFrames(30);
    EXPECT_NEAR(body->LocalPosition().y, 1, 1e-3) << "once: the pose ends at the last frame";
}

TEST_F(AnimationControllerTest, LoopedRealTimePlaybackStartsOverAfterEachLength) {
    engine::Time::SetTimeScale(0);
    ac->PlayUnScale("Open", WrapMode::Loop);
    // 45 frames are 0.75 s, which is 0.25 s into the second pass, where y is back at 0.5. Without
    // the loop it would still be 1.
    h.RunFrames(30 + 15);  // one length, then half of the next
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 0.05f);
}

}  // namespace
