/*
 * Checks path length and position on a spline, and clamping on a keyed curve.
 */
#include "engine/math/Curves.h"
#include <gtest/gtest.h>

using namespace engine;

TEST(CatmullRomPath, PassesThroughEndsAndMeasuresLength) {
    CatmullRomPath straight({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(straight.Length(), 10.f, 1e-3f);
    EXPECT_NEAR(straight.PointAt(0.5f).x, 5.f, 1e-2f);
    EXPECT_EQ(straight.PointAt(1.f).x, 10.f);

    CatmullRomPath bend({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}});
    // Each chord is sqrt(5 * 5 + 5 * 5), about 7.07 long, so two make 14.14.
    EXPECT_GT(bend.Length(), 2 * std::sqrt(50.f) - 1e-3f);  // a curve is never shorter than its chords
    EXPECT_NEAR(bend.PointAt(0.5f).z, 5.f, 0.2f);
}

TEST(AnimationCurve, ClampsOutsideAndInterpolatesLinearly) {
    // The line rises by 2 per unit of time.
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 4);
}
