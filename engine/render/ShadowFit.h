#pragma once
// Internal to engine/render: where the sun's shadow map goes. The map
// covers only what the camera sees of the surfaces that receive shadows
// (not the whole view volume out to the shadow distance, most of which is
// empty air or lies under the floor), so its texels land where a player
// looks. Pure math, no GL: world units, the light's view space has z along
// the light's travel.
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine::gl {

// Inside where Dot(n, p) + d >= 0 (n need not be unit length).
struct Plane {
    Vector3 n;
    float d = 0;
    float Distance(Vector3 p) const { return Vector3::Dot(n, p) + d; }
};

// The six planes of a view-projection matrix (left, right, bottom, top,
// near, far), pointing inwards.
void FrustumPlanes(const Matrix4x4& viewProj, Plane out[6]);

// The corners of the part of `box` inside the convex volume bounded by
// `planes`, whose own corners are `volumeCorners`: the box's corners
// inside the volume, the volume's corners inside the box and where the
// box's faces cross the planes. Appends to `out` (left empty when the two
// do not meet).
void ClipBox(const Bounds& box, const Plane* planes, int planeCount, const Vector3* volumeCorners, int cornerCount,
             std::vector<Vector3>& out);

// A window of the light's view (x, y) for a map of `mapSize` texels a
// side, around [min, max]: each side rounded up to whole steps of
// `sizeStep` and its corner snapped to whole texels, so the window keeps
// its size and its texel grid while the camera moves a little and the
// shadows' edges stay put instead of crawling. Each axis gets all the
// map's texels (they need not be square).
struct ShadowWindow {
    float minX = 0, minY = 0, sizeX = 0, sizeY = 0;
};
ShadowWindow FitShadowWindow(float minX, float minY, float maxX, float maxY, int mapSize, float sizeStep);

}  // namespace engine::gl
