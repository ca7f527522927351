// Where the sun's shadow map goes: the seen part of the shadowed surfaces,
// in a window that holds its size and texel grid while the view slides.
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace engine::gl;

namespace {

// The axis box [lo, hi] as a volume: six inward planes and eight corners.
struct BoxVolume {
    Plane planes[6];
    Vector3 corners[8];
    BoxVolume(Vector3 lo, Vector3 hi) {
        planes[0] = {{1, 0, 0}, -lo.x};
        planes[1] = {{-1, 0, 0}, hi.x};
        planes[2] = {{0, 1, 0}, -lo.y};
        planes[3] = {{0, -1, 0}, hi.y};
        planes[4] = {{0, 0, 1}, -lo.z};
        planes[5] = {{0, 0, -1}, hi.z};
        for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    }
};

Bounds Box(Vector3 lo, Vector3 hi) {
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

// The box around the clipped points; false when there are none.
bool Around(const std::vector<Vector3>& pts, Vector3& lo, Vector3& hi) {
    if (pts.empty()) return false;
    lo = hi = pts[0];
    for (Vector3 p : pts) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return true;
}

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(ShadowFitTest, ABoxClippedToAVolumeKeepsOnlyTheirCommonPart) {
    const BoxVolume view({0, 0, 0}, {10, 10, 10});
    struct Case {
        const char* name;
        Vector3 lo, hi;          // the receivers' box
        bool meets;
        Vector3 wantLo, wantHi;  // the part inside the view
    } cases[] = {
        {"inside", {2, 2, 2}, {4, 5, 6}, true, {2, 2, 2}, {4, 5, 6}},
        {"sticking out on two sides", {5, -3, 4}, {15, 2, 20}, true, {5, 0, 4}, {10, 2, 10}},
        {"around the whole view (its corners count)", {-5, -5, -5}, {20, 20, 20}, true, {0, 0, 0}, {10, 10, 10}},
        {"a thin floor through it", {-50, 1, -50}, {50, 1.1f, 50}, true, {0, 1, 0}, {10, 1.1f, 10}},
        {"beside it", {11, 0, 0}, {12, 1, 1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> pts;
        ClipBox(Box(c.lo, c.hi), view.planes, 6, view.corners, 8, pts);
        Vector3 lo, hi;
        ASSERT_EQ(Around(pts, lo, hi), c.meets) << c.name;
        if (!c.meets) continue;
        ExpectNear(lo, c.wantLo, c.name);
        ExpectNear(hi, c.wantHi, c.name);
    }
}

TEST(ShadowFitTest, ASlantedPlaneCutsTheBoxWhereItCrosses) {
    // Inside where x + y <= 4: of the unit-to-4 box only the corner near
    // the origin stays, reaching x = 3 at y = 1.
    Plane cut{{-1, -1, 0}, 4};
    std::vector<Vector3> pts;
    ClipBox(Box({0, 1, 0}, {4, 4, 1}), &cut, 1, nullptr, 0, pts);
    Vector3 lo, hi;
    ASSERT_TRUE(Around(pts, lo, hi));
    ExpectNear(lo, {0, 1, 0}, "low corner");
    ExpectNear(hi, {3, 4, 1}, "high corner");
    for (Vector3 p : pts) EXPECT_LE(p.x + p.y, 4 + 1e-4f);
}

TEST(ShadowFitTest, TheWindowCoversTheRegionOnAWholeTexelGrid) {
    struct Case {
        float minX, minY, maxX, maxY;
        int map;
        float step;
    } cases[] = {{-14.2f, -9.7f, 14.2f, 9.8f, 1024, 2}, {3.01f, 100.5f, 3.02f, 100.6f, 1024, 2},
                 {-0.3f, -70, 41.7f, -12, 512, 2}, {5, 5, 6, 9, 64, 0}};
    for (const Case& c : cases) {
        const ShadowWindow w = FitShadowWindow(c.minX, c.minY, c.maxX, c.maxY, c.map, c.step);
        EXPECT_LE(w.minX, c.minX);
        EXPECT_LE(w.minY, c.minY);
        EXPECT_GE(w.minX + w.sizeX, c.maxX);
        EXPECT_GE(w.minY + w.sizeY, c.maxY);
        if (c.step > 0) {
            EXPECT_NEAR(std::remainder(w.sizeX, c.step), 0, 1e-4f);
            EXPECT_NEAR(std::remainder(w.sizeY, c.step), 0, 1e-4f);
            // Not bigger than it needs: at most one step plus the slack.
            EXPECT_LE(w.sizeX, c.maxX - c.minX + c.step + 4 * w.sizeX / c.map);
        }
        const float tx = w.sizeX / c.map, ty = w.sizeY / c.map;
        EXPECT_NEAR(std::remainder(w.minX, tx), 0, tx * 1e-3f + 1e-5f);
        EXPECT_NEAR(std::remainder(w.minY, ty), 0, ty * 1e-3f + 1e-5f);
    }
}

TEST(ShadowFitTest, AViewSlidingALittleMovesTheWindowByWholeTexels) {
    const ShadowWindow first = FitShadowWindow(-14.2f, -9.7f, 14.2f, 9.8f, 1024, 2);
    const float texel = first.sizeX / 1024;
    for (float slide : {0.013f, 0.2f, 0.71f, 1.5f}) {
        const ShadowWindow w = FitShadowWindow(-14.2f + slide, -9.7f, 14.2f + slide, 9.8f, 1024, 2);
        EXPECT_EQ(w.sizeX, first.sizeX) << slide;
        const float texels = (w.minX - first.minX) / texel;
        EXPECT_NEAR(texels, std::round(texels), 1e-2f) << slide;
        EXPECT_NEAR(w.minX - first.minX, slide, texel) << slide;
    }
}

}  // namespace
