/*
 * Holds the longer vector functions and the scalar helpers for interpolation, stepping and
 * wrapping. The angle helpers build on one another: MoveTowardsAngle uses DeltaAngle, which uses
 * Repeat to bring a difference into one turn.
 */
#include "engine/math/Vector.h"

namespace engine {

float Vector2::Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN; the clamp prevents
    // that.
    return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.f;
    return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

Vector3 Vector3::Project(Vector3 v, Vector3 n) {
    float sq = n.SqrMagnitude();
    if (sq < 1e-15f) return {};
    return n * (Dot(v, n) / sq);
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.Magnitude();
    // Returning target itself gives an exact arrival, and the second test avoids dividing by a
    // tiny length.
    if (m <= maxDelta || m < 1e-9f) return target;
    return cur + d / m * maxDelta;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the inputs, about 1 at a million. The tiny floor is what lets 0
    // equal 0, since the comparison is strict.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    if (length <= 0) return 0.f;
    // floor rounds downwards, so negatives wrap too: Repeat(-30, 360) is 330.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float PingPong(float t, float length) {
    if (length <= 0) return 0.f;
    t = Repeat(t, length * 2.f);
    // With length 3, t = 4 folds back to 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
    if (d > 180.f) d -= 360.f;
    return d;
}

float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(cur, cur + d, maxDelta);
}

}  // namespace engine
