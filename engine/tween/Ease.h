#pragma once
// Easing functions: map a tween's time fraction 0..1 to a value fraction
// (0 at the start, 1 at the end; Back and Elastic eases overshoot).
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // The camera tween methods of level data, in their data order. Ours:
    //   Square     a step: 0 before the half, 1 from the half on
    //   Random     deterministic noise in 0..1 (0 at the start, 1 at the end)
    //   EaseIn / EaseOut / EaseInEaseOut                 quadratic
    //   EaseInStrong / EaseOutStrong / EaseInEaseOutStrong   quartic
    //   BackInEaseOut   back-in over the first half, quadratic ease-out after
    //   EaseInBackOut   quadratic ease-in over the first half, back-out after
    //   BackInBackOut   InOutBack
    //   Triangle   0 -> 1 -> 0 linearly;  Parabolic  4t(1 - t)
    //   Bell       sin²(πt);  Sine  sin(2πt) (one full wave, -1..1)
    // The last four end where they started: they shape a there-and-back move.
    Square, Random, EaseIn, EaseOut, EaseInEaseOut, EaseInStrong, EaseOutStrong, EaseInEaseOutStrong,
    BackInEaseOut, EaseInBackOut, BackInBackOut, Triangle, Parabolic, Bell, Sine,
};

// The ease new tweens get unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to 0..1.
float EaseValue(Ease ease, float t);

// The camera tween method number of level data (0 Linear ... 15 Sine);
// Linear for numbers outside the list.
Ease EaseFromTweenMethod(int method);

}  // namespace engine
