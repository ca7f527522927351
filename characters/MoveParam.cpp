/*
 * Converts the stored joystick axis into a speed factor, a gait and a facing; Mode and StartPicth
 * are static, so one setting governs all instances.
 */
#include "characters/MoveParam.h"

#include <cmath>

namespace orvane::indiegame {

float MoveParam::SpeedFactor() const {
    if (Mode == EControlMode::Horizontal) return 1.f;
    return joystickDir.Magnitude();
}

MoveParam::EMoveType MoveParam::MoveType() const {
    return SpeedFactor() >= MoveToRunThreshold ? EMoveType::Run : EMoveType::Walk;
}

float MoveParam::Pitch() const {
    const float a = engine::Vector2::Angle(engine::Vector2(0, 1), joystickDir.Normalized());
    float r = a * (joystickDir.x > 0 ? 1.f : -1.f) + StartPicth;
    switch (Mode) {
        case EControlMode::Horizontal:
            if (r > 0) return 0.f;
            if (r < 0) return 180.f;
            return r;
        case EControlMode::OverLook: {
            // fmod keeps the sign of r, so both sides round alike: 70 leaves 25 and becomes 90,
            // -70 leaves -25 and becomes -90.
            const float e = std::fmod(r, 45.f);
            r -= e;
            if (e > 22.5f) r += 45.f;
            else if (e < -22.5f) r -= 45.f;
            return r;
        }
    }
    return r;
}

}  // namespace orvane::indiegame
