/*
 * Runs an offset tween and a looping fade side by side and reads the results back from the
 * materials by property name after set numbers of frames.
 */
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

TEST(MaterialTweens, WorkOnEngineMaterialsByPropertyName) {
    EngineHarness h;
    auto eye = Material::Create("Custom/Eye");
    auto glow = Material::Create("Custom/Glow");
    glow->SetColor("_TintColor", Color(0.2f, 0.4f, 0.6f, 1));
    Tweens::MaterialOffset(eye, "_eye", Vector2(0.18f, -0.08f), 0.5f).SetEase(Ease::Linear);
    Tweens::MaterialFade(glow, "_TintColor", 0.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 30 frames are 0.5 s: the offset is done and the fade has finished its first loop, at alpha
    // 0.
    h.RunFrames(30);
    EXPECT_NEAR(eye->GetTextureOffset("_eye").x, 0.18f, 1e-5);
    EXPECT_NEAR(eye->GetTextureOffset("_eye").y, -0.08f, 1e-5);
    EXPECT_NEAR(glow->GetColor("_TintColor").a, 0.f, 1e-5);
    h.RunFrames(30);
    Color c = glow->GetColor("_TintColor");
    EXPECT_NEAR(c.a, 1.f, 1e-5);  // out and back in
    // The fade changes alpha only, so blue keeps its starting value.
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
