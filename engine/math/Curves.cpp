/*
 * Evaluates keyframed Hermite curves, and Catmull-Rom paths that can be walked by distance.
 * AnimationCurve keeps its keys sorted by time, which the binary searches depend on.
 * CatmullRomPath samples itself once on construction into two parallel tables, cumulative length
 * and curve parameter; PointAt searches the first to find a parameter in the second and evaluates
 * the curve there.
 */
#include "engine/math/Curves.h"
#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys with equal times in the order given, so a pair of them can form a
    // step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // upper_bound places the new key after existing ones with the same time, which agrees with the
    // constructor's stable sort.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& kf) { return t < kf.time; });
    keys_.insert(it, k);
}

void AnimationCurve::SmoothTangents() {
    size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (n >= 2) {
            // An inner key takes the slope between its two neighbours, an end key the slope to its
            // only one. For keys (0,0), (1,2), (3,3) the slopes are 2, 1 and 0.5.
            size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
            float dt = keys_[b].time - keys_[a].time;
            slope = dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0.f;
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    // After these two exits, a t inside the range has a key on each side, so both *it and *(it -
    // 1) below are valid.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float tt, const Keyframe& kf) { return tt < kf.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs 0..1 across the segment, hence the factor
    // dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Vector3 CatmullRomPath::Segment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) * 0.5f;
}

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int samplesPerSegment) : points_(std::move(points)) {
    if (points_.size() < 2) {
        arc_ = {0.f};
        params_ = {0.f};
        return;
    }
    int segs = static_cast<int>(points_.size()) - 1;
    samplesPerSegment = std::max(1, samplesPerSegment);
    Vector3 prev = points_.front();
    arc_.push_back(0);
    params_.push_back(0);
    for (int s = 0; s < segs; ++s)
        for (int i = 1; i <= samplesPerSegment; ++i) {
            // The whole part of u picks the segment and the fraction the place in it: s = 1, i = 8
            // of 16 gives 1.5.
            float u = s + static_cast<float>(i) / samplesPerSegment;
            Vector3 p = RawPoint(u);
            length_ += Vector3::Distance(prev, p);
            arc_.push_back(length_);
            params_.push_back(u);
            prev = p;
        }
}

Vector3 CatmullRomPath::RawPoint(float u) const {
    int n = static_cast<int>(points_.size());
    int segs = n - 1;
    // The clamp lets u equal the segment count: with three points, u = 2 becomes segment 1 at t =
    // 1, the last point.
    int s = std::clamp(static_cast<int>(u), 0, segs - 1);
    float t = u - s;
    Vector3 p1 = points_[s], p2 = points_[s + 1];
    // A missing neighbour is made by mirroring the inner point through the end, so the curve
    // leaves the end heading straight for the next point.
    Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.f - p2;
    Vector3 p3 = s + 2 < n ? points_[s + 2] : p2 * 2.f - p1;
    return Segment(p0, p1, p2, p3, t);
}

Vector3 CatmullRomPath::PointAt(float percent) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    float target = Clamp01(percent) * length_;
    auto it = std::lower_bound(arc_.begin(), arc_.end(), target);
    if (it == arc_.begin()) return points_.front();
    if (it == arc_.end()) return points_.back();
    size_t i = static_cast<size_t>(it - arc_.begin());
    float a0 = arc_[i - 1], a1 = arc_[i];
    // Length is taken as linear between samples: a target of 3 between samples at 2 and 4 gives f
    // = 0.5.
    float f = a1 > a0 ? (target - a0) / (a1 - a0) : 0.f;
    return RawPoint(params_[i - 1] + (params_[i] - params_[i - 1]) * f);
}

Vector3 CatmullRomPath::TangentAt(float percent) const {
    // The direction comes from two points a small fraction of the length to either side, or to one
    // side at the ends. A path of zero length yields the zero vector.
    float e = length_ > 0 ? 0.001f : 0.f;
    Vector3 a = PointAt(std::max(0.f, percent - e)), b = PointAt(std::min(1.f, percent + e));
    return (b - a).Normalized();
}

}  // namespace engine
