#pragma once
// MoveParam: turns the joystick's axis into a facing (Pitch, degrees about
// the vertical axis), a speed factor and a walk/run choice. The control
// mode and the facing of "joystick up" belong to the level being played
// (set by the player's prepare state from the start point).
//
// Pitch: a = the unsigned angle (0..180) between up (0, 1) and the axis;
// r = a x (+1 when x > 0, else -1) + StartPicth. Horizontal mode: 0 for
// r > 0, 180 for r < 0 (r = 0 stays 0). OverLook mode: snapped to a multiple
// of 45, a remainder of exactly +-22.5 rounding toward zero. Any other mode:
// r unsnapped. The pawn wraps the result into 0..360.
#include "engine/math/Vector.h"

namespace orvane::indiegame {

class MoveParam {
public:
    enum class EControlMode : int { OverLook = 1, Horizontal = 2 };
    enum class EMoveType : int { Walk = 0, Run = 1 };

    // 0 (no valid mode) until a level's prepare state sets it.
    static inline EControlMode Mode = static_cast<EControlMode>(0);
    static inline float StartPicth = 0;
    static constexpr float MoveToRunThreshold = 0.4f;

    // Each component -1..1, magnitude at most 1.
    engine::Vector2 joystickDir;

    void SetParam(engine::Vector2 dir) { joystickDir = dir; }
    // 1 in Horizontal mode, else the axis magnitude.
    float SpeedFactor() const;
    // Run from MoveToRunThreshold up.
    EMoveType MoveType() const;
    float Pitch() const;
};

}  // namespace orvane::indiegame
