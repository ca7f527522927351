/*
 * Places points along a path by fraction of its length. A curved path hands all measuring to
 * CatmullRomPath; a straight one keeps running lengths, which PointAt searches for the segment
 * holding the target length. The free functions build a fresh path on each call, so nothing goes
 * stale when the caller's points move.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution) : points_(std::move(points)), type_(type) {
    if (type_ == PathType::CatmullRom) {
        curve_ = CatmullRomPath(points_, std::max(1, resolution));
        return;
    }
    float total = 0;
    cumulative_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) {
        total += Vector3::Distance(points_[i - 1], points_[i]);
        cumulative_.push_back(total);
    }
}

float TweenPath::Length() const {
    if (type_ == PathType::CatmullRom) return curve_.Length();
    return cumulative_.empty() ? 0.f : cumulative_.back();
}

Vector3 TweenPath::PointAt(float percent) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    if (type_ == PathType::CatmullRom) return curve_.PointAt(percent);
    // With points (0,0,0), (3,0,0), (3,4,0) the lengths are 0, 3, 7. Percent 0.5 makes the target
    // 3.5; the search stops at 7, so i = 2 and f = 0.5 / 4 = 0.125.
    float target = Clamp01(percent) * cumulative_.back();
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), target);
    // Fraction 0 lands on the first entry, where i - 1 would wrap around.
    if (it == cumulative_.begin()) return points_.front();
    if (it == cumulative_.end()) return points_.back();
    size_t i = static_cast<size_t>(it - cumulative_.begin());
    float a = cumulative_[i - 1], b = cumulative_[i];
    float f = b > a ? (target - a) / (b - a) : 0.f;
    return Vector3::LerpUnclamped(points_[i - 1], points_[i], f);
}

float PathLength(const std::vector<Vector3>& points) { return TweenPath(points, PathType::CatmullRom, 16).Length(); }

Vector3 PathPoint(const std::vector<Vector3>& points, float percent) {
    return TweenPath(points, PathType::CatmullRom, 16).PointAt(percent);
}

}  // namespace engine
