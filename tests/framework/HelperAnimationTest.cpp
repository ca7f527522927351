/*
 * Exercises playing and sampling animation clips through Helper against a running engine. The
 * fixture builds a model with the Animation component and a child that the clips move by path, so
 * the child's local x shows which clip posed it and at what time. One test steps frames to follow
 * a cross-fade, the other samples a pose directly and then checks that later frames leave it
 * alone.
 */
#include "engine/animation/Animation.h"
#include "framework/Helper.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using pellum::common::Helper;
using testing_support::EngineHarness;

namespace {
class HelperAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        model = SceneObject::Create("Girl");
        body = SceneObject::Create("Body");
        body->GetTransform()->SetParent(model->GetTransform(), false);
        anim = model->AddComponent<Animation>();
        for (auto [name, x] : {std::pair{"Stand", 0.f}, std::pair{"Go", 2.f}}) {
            AnimationClip c(name);
            // Stand moves x from 0 to 1 and Go from 2 to 3 over one second, so with one clip at
            // full weight x = 2.5 means Go at 0.5 s.
            c.SetCurve("Body", "localPosition.x", AnimationCurve::Linear(0, x, 1, x + 1));
            anim->AddClip(c);
        }
    }
    float BodyX() const { return body->GetTransform()->LocalPosition().x; }
    EngineHarness h;
    SceneObject* model = nullptr;
    SceneObject* body = nullptr;
    Animation* anim = nullptr;
};
}  // namespace

TEST_F(HelperAnimation, PlayAnimationSetsTheStateAndCrossFadesWithTheDefaultFade) {
    Helper::PlayAnimation("Stand", anim, WrapMode::Loop, 0, 1.f);
    h.RunFrames(30);
    Helper::PlayAnimation("Go", anim, WrapMode::ClampForever, 2, 0.5f);
    AnimationState* go = anim->GetState("Go");
    EXPECT_EQ(go->layer, 2);
    EXPECT_EQ(go->wrapMode, WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(go->speed, 0.5f);
    h.RunFrames(9);  // 0.15 s of the default 0.3 s fade
    EXPECT_NEAR(go->weight, 0.5f, 1e-3);
    h.RunFrames(9);
    EXPECT_FLOAT_EQ(go->weight, 1.f);
    // Guards: nothing happens, nothing is logged.
    Helper::PlayAnimation("", anim, WrapMode::Loop);
    Helper::PlayAnimation("Missing", anim, WrapMode::Loop);
    Helper::PlayAnimation("Go", nullptr, WrapMode::Loop);
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST_F(HelperAnimation, SampleAnimationClampsTheOffsetStopsAndHoldsThePose) {
    struct Case {
        // Offsets are clamped to the one-second clip: 1.5 samples its end and gives 3, -1 samples
        // its start and gives 2.
        float offset, x;
    } cases[] = {{0.5f, 2.5f}, {1.5f, 3.f}, {-1.f, 2.f}};
    for (const Case& c : cases) {
        anim->Play("Stand");
        Helper::SampleAnimation("Go", anim, c.offset);
        EXPECT_NEAR(BodyX(), c.x, 1e-5) << c.offset;
        EXPECT_FALSE(anim->IsPlaying());
        EXPECT_FLOAT_EQ(anim->GetState("Go")->weight, 1.f);
        h.RunFrames(5);
        EXPECT_NEAR(BodyX(), c.x, 1e-5) << "the pose holds";
    }
    Helper::SampleAnimation("Missing", anim, 0.5f);
    Helper::SampleAnimation("Go", nullptr, 0.5f);
    // Neither guarded call moves the body, so x is still the 2 left by the last case, offset -1.
    EXPECT_NEAR(BodyX(), 2.f, 1e-5);
}
