/*
 * Quantises float colours to 8 bits; clamping first keeps the rounded value within a byte, and 0.5
 * becomes 128.
 */
#include "engine/math/Color.h"
#include <cmath>

namespace engine {

Color32 Color32::FromColor(Color c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace engine
