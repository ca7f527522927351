/*
 * Checks the geometry under path tweens without an engine or frames. A TweenPath is built from
 * points and a path type, then asked for its length and for positions by fraction of that length.
 */
#include "engine/tween/TweenPath.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(TweenPath, LinearPathsPlaceByFractionOfTheirLength) {
    TweenPath p({{0, 0, 0}, {3, 0, 0}, {3, 0, 1}}, PathType::Linear);
    EXPECT_FLOAT_EQ(p.Length(), 4.f);
    ExpectNear(p.PointAt(0), {0, 0, 0});
    ExpectNear(p.PointAt(0.5f), {2, 0, 0});
    // 0.875 of 4 is 3.5 units: 3 along the first leg and 0.5 up the second. A fraction above 1, as
    // on the next line, stays at the last point.
    ExpectNear(p.PointAt(0.875f), {3, 0, 0.5f});
    ExpectNear(p.PointAt(1.5f), {3, 0, 1});
}

TEST(TweenPath, SmoothPathsPassThroughEveryPointWithAConsistentLength) {
    std::vector<Vector3> pts{{0, 0, 0}, {2, 0, 2}, {4, 0, 0}, {6, 0, 2}};
    TweenPath p(pts, PathType::CatmullRom, 16);
    float chord = 0;
    for (size_t i = 1; i < pts.size(); ++i) chord += Vector3::Distance(pts[i - 1], pts[i]);
    // A curve through the points can't be shorter than the straight legs; the 0.999 leaves room
    // for rounding.
    EXPECT_GE(p.Length(), chord * 0.999f);
    EXPECT_LE(p.Length(), chord * 1.2f);
    ExpectNear(p.PointAt(0), pts.front());
    ExpectNear(p.PointAt(1), pts.back());
    // Equal steps of the fraction are (nearly) equal distances along the curve.
    float a = Vector3::Distance(p.PointAt(0.1f), p.PointAt(0.11f));
    float b = Vector3::Distance(p.PointAt(0.6f), p.PointAt(0.61f));
    EXPECT_NEAR(a, b, 0.05f * a);
    // Every inner point is on the curve.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        float best = 1e9f;
        // 1001 samples on a curve about 10 long lie roughly 0.01 apart, so a point on the curve is
        // well within 0.02 of one.
        for (int s = 0; s <= 1000; ++s) best = std::min(best, Vector3::Distance(p.PointAt(s / 1000.f), pts[i]));
        EXPECT_LT(best, 0.02f) << i;
    }
    // The free functions take no path type, and must agree with a CatmullRom path built with 16.
    EXPECT_FLOAT_EQ(PathLength(pts), TweenPath(pts, PathType::CatmullRom, 16).Length());
    ExpectNear(PathPoint(pts, 0.5f), p.PointAt(0.5f));
}

TEST(TweenPath, DegeneratePathsGiveSafeValues) {
    EXPECT_EQ(TweenPath(std::vector<Vector3>{}).Length(), 0.f);
    ExpectNear(TweenPath(std::vector<Vector3>{}).PointAt(0.5f), {0, 0, 0});
    // A single point has no direction or length, so any fraction gives the point itself, for the
    // default path type and for Linear.
    ExpectNear(TweenPath({{1, 2, 3}}).PointAt(0.5f), {1, 2, 3});
    ExpectNear(TweenPath({{1, 2, 3}}, PathType::Linear).PointAt(0.5f), {1, 2, 3});
}
