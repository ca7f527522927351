#pragma once
// A path through points, placed by fraction of its length: the path tools
// behind path tweens and path placement. Catmull-Rom passes smoothly through
// every point (ends extrapolated, so it starts at the first point and ends at
// the last); Linear runs straight from point to point. Fractions are of arc
// length, so equal steps of the fraction are equal distances.
#include "engine/math/Curves.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

enum class PathType { Linear = 0, CatmullRom = 1 };

class TweenPath {
public:
    TweenPath() = default;
    // `resolution`: samples per segment for measuring a curved path.
    explicit TweenPath(std::vector<Vector3> points, PathType type = PathType::CatmullRom, int resolution = 10);

    // Fraction clamped to 0..1. No points: the origin; one point: that point.
    Vector3 PointAt(float percent) const;
    float Length() const;
    const std::vector<Vector3>& Points() const { return points_; }
    PathType Type() const { return type_; }

private:
    std::vector<Vector3> points_;
    PathType type_ = PathType::CatmullRom;
    CatmullRomPath curve_;
    std::vector<float> cumulative_;  // Linear: length up to each point
};

// Placement on the smooth path through `points` (Catmull-Rom), for callers
// whose points move every frame.
float PathLength(const std::vector<Vector3>& points);
Vector3 PathPoint(const std::vector<Vector3>& points, float percent);

}  // namespace engine
