/*
 * Samples EaseValue() at its ends and at a few telling points, and checks how tween method numbers
 * are turned into eases.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Ease, EveryEaseThatArrivesStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on Sine being the last value; an ease added after
    // Sine would go untested.
    for (int e = 0; e <= static_cast<int>(Ease::Sine); ++e) {
        Ease ease = static_cast<Ease>(e);
        // Skipped as shapes that do not settle at 1: Triangle, for one, peaks at t = 0.5 and is
        // back at 0 when t is 1.
        if (ease == Ease::Triangle || ease == Ease::Parabolic || ease == Ease::Bell || ease == Ease::Sine) continue;
        EXPECT_NEAR(EaseValue(ease, 0.f), 0.f, 1e-5) << e;
        EXPECT_NEAR(EaseValue(ease, 1.f), 1.f, 1e-5) << e;
        EXPECT_NEAR(EaseValue(ease, 2.f), 1.f, 1e-5) << "clamped " << e;
    }
}

TEST(Ease, ShapesAtTheirTellingPoints) {
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, EaseInStrong is 0.5 to the fourth power = 0.0625,
    // and Square jumps from 0 to 1 at 0.5.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},    {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::EaseInStrong, 0.5f, 0.0625f}, {Ease::Square, 0.49f, 0.f},
        {Ease::Square, 0.5f, 1.f},     {Ease::Triangle, 0.5f, 1.f},   {Ease::Triangle, 1.f, 0.f},
        {Ease::Parabolic, 0.5f, 1.f},  {Ease::Bell, 0.5f, 1.f},       {Ease::Sine, 0.25f, 1.f},
        {Ease::Sine, 0.75f, -1.f},     {Ease::OutBounce, 1.f, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4) << int(c.ease) << " at " << c.t;
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);  // backs up before going
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f);  // overshoots before settling
}

TEST(Ease, TweenMethodNumbersFollowTheDataOrder) {
    EXPECT_EQ(EaseFromTweenMethod(0), Ease::Linear);
    EXPECT_EQ(EaseFromTweenMethod(3), Ease::EaseIn);
    EXPECT_EQ(EaseFromTweenMethod(9), Ease::BackInEaseOut);
    EXPECT_EQ(EaseFromTweenMethod(15), Ease::Sine);
    // Numbers past either end fall back to Linear.
    EXPECT_EQ(EaseFromTweenMethod(16), Ease::Linear);
    EXPECT_EQ(EaseFromTweenMethod(-1), Ease::Linear);
}
