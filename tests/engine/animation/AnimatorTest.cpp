/*
 * Plays Animator states by name and checks the pose, the playing flag and the refusal of unknown
 * names. A state refers to its clip by the clip's name; the fixture fills both lists directly,
 * while the last test reads them from a template. Frames are stepped by the harness, and the
 * handle's local transform shows how far the clip has run.
 */
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        lever = SceneObject::Create("S02_Box01_Switch");
        handle = SceneObject::Create("Handle");
        handle->GetTransform()->SetParent(lever->GetTransform(), false);
        animator = lever->AddComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>("Lever_Open");
        clip->SetCurve("Handle", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 0.5f, 60));
        animator->clips.push_back(clip);
        // The second string has to match the name of the clip pushed above, since the state finds
        // its clip through it.
        animator->states.push_back({"S02_Box01_Switch_AniOpen", "Lever_Open", 1.f, false});
    }
    float HandleX() const { return handle->GetTransform()->LocalEulerAngles().x; }

    EngineHarness h;
    SceneObject* lever = nullptr;
    SceneObject* handle = nullptr;
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorFixture, PlaysANamedStateAtOnceAndHoldsItsLastFrame) {
    ASSERT_TRUE(animator->Play("S02_Box01_Switch_AniOpen"));
    // 15 frames are 0.25 seconds, half of the clip, so the handle stands at 30 of 60 degrees.
    h.RunFrames(15);
    EXPECT_NEAR(HandleX(), 30.f, 0.05f);
    EXPECT_TRUE(animator->IsPlaying());
    h.RunFrames(60);
    EXPECT_NEAR(HandleX(), 60.f, 0.05f);
    // A state that does not loop stops counting as playing at its end, yet it stays the current
    // state and its last pose stays applied.
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentState(), "S02_Box01_Switch_AniOpen");
}

TEST_F(AnimatorFixture, RealTimeUpdateModePlaysWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0);
    animator->Play("S02_Box01_Switch_AniOpen");
    h.RunFrames(15);
    EXPECT_NEAR(HandleX(), 0.f, 0.05f);  // game time stands still
    // The state is not started again. No time passed for it so far, so 15 unscaled frames still
    // bring it to 30 degrees.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    h.RunFrames(15);
    EXPECT_NEAR(HandleX(), 30.f, 0.05f);
}

TEST_F(AnimatorFixture, UnknownStatesAreRefusedWithAWarning) {
    EXPECT_FALSE(animator->Play("Nope"));
    EXPECT_TRUE(h.log.Contains("warning: Animator on 'S02_Box01_Switch': no state 'Nope'"));
    EXPECT_FALSE(animator->HasState("Nope"));
    EXPECT_TRUE(animator->HasState("S02_Box01_Switch_AniOpen"));
}

TEST(AnimatorTemplate, StatesAndClipsReadFromTheTemplateForm) {
    EngineHarness h;
    RegisterAnimationTypes();
    h.AddTemplate("Lever", R"({"name": "Lever", "children": [{"name": "Handle"}],
        "components": [{"type": "engine.Animator", "updateMode": 2,
          "clips": [{"name": "Take 001", "curves": [{"path": "Handle", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}]}],
          "states": [{"name": "Open", "clip": "Take 001"}, {"name": "Take 001", "loop": true}]}]})");
    SceneObject* copy = SceneObject::Instantiate(h.engine.LoadTemplate("Lever"));
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
    EXPECT_TRUE(a->HasState("Open"));
    EXPECT_TRUE(a->HasState("Take 001"));  // an empty clip name means the state's own
    // Starts halfway into the one-second clip, where the scale is 2. One more frame pushes it just
    // above, hence the strict comparison.
    a->Play("Open", 0.5f);
    h.RunFrames(1);
    EXPECT_GT(copy->GetTransform()->Find("Handle")->LocalScale().y, 2.f);
}
