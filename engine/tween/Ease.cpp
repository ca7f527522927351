/*
 * Turns a time fraction into a value fraction with closed-form curves, and turns the tween method
 * numbers of level data into curve ids. EaseValue clamps its input once and picks the formula; the
 * helpers before it hold curves that have several pieces or serve more than one case, and they
 * rely on that clamp. Nothing here keeps state, so the same input gives the same output, the noise
 * curve included.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal curvature that meet at the value 1, at t = 1/2.75, 2/2.75 and 2.5/2.75.
// The later ones dip less each time: to 0.75, 0.9375, then 0.984375. Since n is d squared, t = 1
// gives 0.125 * 0.125 + 0.984375 = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
// The bracket is negative below t = 1.70158 / 2.70158, about 0.63, so the value first dips under
// 0: about -0.088 at t = 0.5.
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float OutBack(float t) { t -= 1; return t * t * ((kBack + 1) * t + kBack) + 1; }
// Both halves give 0.5 at t = 0.5 whatever s is, so a changed overshoot opens no gap in the
// middle.
float InOutBack(float t) {
    const float s = kBack * 1.525f;
    if (t < 0.5f) { float u = 2 * t; return 0.5f * u * u * ((s + 1) * u - s); }
    float u = 2 * t - 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}
// The second half is the first turned about the point (0.5, 0.5): with p = 2, 0.25 gives 0.125 and
// 0.75 gives 0.875.
float InOutPow(float t, float p) {
    return t < 0.5f ? 0.5f * std::pow(2 * t, p) : 1 - 0.5f * std::pow(2 - 2 * t, p);
}
// Hashes the scaled time and keeps 24 bits, which a float holds exactly, so the result stays below
// 1. t must not be negative, because the cast to unsigned needs a value in range.
float Noise(float t) {
    uint32_t h = static_cast<uint32_t>(t * 1000003.f) * 2654435761u;
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}
}  // namespace

float EaseValue(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: case Ease::EaseIn: return t * t;
        case Ease::OutQuad: case Ease::EaseOut: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: case Ease::EaseInEaseOut: return InOutPow(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: case Ease::EaseInStrong: return std::pow(t, 4.f);
        case Ease::OutQuart: case Ease::EaseOutStrong: return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart: case Ease::EaseInEaseOutStrong: return InOutPow(t, 4);
        case Ease::InQuint: return std::pow(t, 5.f);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power alone would give 2^-10 at t = 0, so the exact start is returned instead;
        // OutExpo does the same for its end.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return OutBack(t);
        case Ease::InOutBack: case Ease::BackInBackOut: return InOutBack(t);
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Square: return t < 0.5f ? 0.f : 1.f;
        case Ease::Random: return t <= 0 ? 0.f : t >= 1 ? 1.f : Noise(t);
        // Each half plays a whole curve at double speed and half height, so the two pieces meet at
        // 0.5.
        case Ease::BackInEaseOut: return t < 0.5f ? InBack(2 * t) / 2 : 0.5f + (1 - (2 - 2 * t) * (2 - 2 * t)) / 2;
        case Ease::EaseInBackOut: return t < 0.5f ? (2 * t) * (2 * t) / 2 : 0.5f + OutBack(2 * t - 1) / 2;
        case Ease::Triangle: return 1 - std::fabs(2 * t - 1);
        case Ease::Parabolic: return 4 * t * (1 - t);
        case Ease::Bell: { float s = std::sin(kPi * t); return s * s; }
        case Ease::Sine: return std::sin(2 * kPi * t);
    }
    return t;
}

// The position in the table is the number in the data, so entries must keep their places whatever
// the order of the enum: 3 gives EaseIn, 9 gives BackInEaseOut, and -1 or 16 falls back to Linear.
Ease EaseFromTweenMethod(int method) {
    static constexpr Ease kMethods[] = {Ease::Linear,        Ease::Square,        Ease::Random,
                                        Ease::EaseIn,        Ease::EaseOut,       Ease::EaseInEaseOut,
                                        Ease::EaseInStrong,  Ease::EaseOutStrong, Ease::EaseInEaseOutStrong,
                                        Ease::BackInEaseOut, Ease::EaseInBackOut, Ease::BackInBackOut,
                                        Ease::Triangle,      Ease::Parabolic,     Ease::Bell,
                                        Ease::Sine};
    if (method < 0 || method >= static_cast<int>(std::size(kMethods))) return Ease::Linear;
    return kMethods[method];
}

}  // namespace engine
