#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

void FrustumPlanes(const Matrix4x4& vp, Plane out[6]) {
    auto row = [&](int r) { return Vector4(vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 p[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                          {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                          {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) out[i] = {{p[i].x, p[i].y, p[i].z}, p[i].w};
}

namespace {

// Sutherland-Hodgman: the part of the convex polygon `in` inside `plane`.
// Uses `scratch` for the result and swaps it into `in`.
void ClipPolygon(std::vector<Vector3>& in, std::vector<Vector3>& scratch, const Plane& plane) {
    scratch.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = in[i], b = in[(i + 1) % n];
        const float da = plane.Distance(a), db = plane.Distance(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    in.swap(scratch);
}

}  // namespace

void ClipBox(const Bounds& box, const Plane* planes, int planeCount, const Vector3* volumeCorners, int cornerCount,
             std::vector<Vector3>& out) {
    const Vector3 lo = box.Min(), hi = box.Max();
    auto corner = [&](int i) { return Vector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
    // The six faces as corner indices, each a loop.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    thread_local std::vector<Vector3> poly, scratch;
    for (const auto& face : kFaces) {
        poly.clear();
        for (int c : face) poly.push_back(corner(c));
        for (int p = 0; p < planeCount && !poly.empty(); ++p) ClipPolygon(poly, scratch, planes[p]);
        out.insert(out.end(), poly.begin(), poly.end());
    }
    // A volume smaller than the box has corners no face clip finds.
    for (int i = 0; i < cornerCount; ++i)
        if (box.Contains(volumeCorners[i])) out.push_back(volumeCorners[i]);
}

namespace {

// One axis of the window: [lo, lo + size] around [a, b].
void FitAxis(float a, float b, int mapSize, float sizeStep, float& lo, float& size) {
    const float extent = std::max(b - a, 1e-3f);
    // Snapping the corner moves the window by up to a texel; two texels of
    // slack (size >= extent + 2 size / mapSize) keep the region inside it.
    const float needed = mapSize > 2 ? extent * mapSize / (mapSize - 2.f) : extent * 2;
    size = sizeStep > 0 ? std::ceil(needed / sizeStep) * sizeStep : needed;
    const float texel = size / static_cast<float>(mapSize);
    lo = std::floor(((a + b) * 0.5f - size * 0.5f) / texel) * texel;
}

}  // namespace

ShadowWindow FitShadowWindow(float minX, float minY, float maxX, float maxY, int mapSize, float sizeStep) {
    mapSize = std::max(mapSize, 1);
    ShadowWindow w;
    FitAxis(minX, maxX, mapSize, sizeStep, w.minX, w.sizeX);
    FitAxis(minY, maxY, mapSize, sizeStep, w.minY, w.sizeY);
    return w;
}

}  // namespace engine::gl
