#pragma once
#include "engine/math/Vector.h"
#include <vector>

namespace engine {

// Keyframed float curve with Hermite tangents (as animation curves use).
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    float Evaluate(float time) const;  // clamps outside the key range
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe k);
    bool Empty() const { return keys_.empty(); }
    float Length() const { return keys_.empty() ? 0.f : keys_.back().time; }
    // Sets tangents so the curve passes smoothly through the keys.
    void SmoothTangents();

private:
    std::vector<Keyframe> keys_;
};

// Centripetal-free (uniform) Catmull-Rom through the points, with the ends
// extrapolated so the curve starts at the first point and ends at the last.
class CatmullRomPath {
public:
    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<Vector3> points, int samplesPerSegment = 16);
    // Point at a fraction 0..1 of the path's arc length.
    Vector3 PointAt(float percent) const;
    // Unit tangent at a fraction of the arc length.
    Vector3 TangentAt(float percent) const;
    float Length() const { return length_; }
    const std::vector<Vector3>& Points() const { return points_; }
    static Vector3 Segment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

private:
    Vector3 RawPoint(float u) const;  // u in [0, segments]
    std::vector<Vector3> points_;
    std::vector<float> arc_;     // cumulative length at each sample
    std::vector<float> params_;  // parameter at each sample
    float length_ = 0;
};

}  // namespace engine
