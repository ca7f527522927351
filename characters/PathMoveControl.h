#pragma once
// PathMoveControl: patrols back and forth along way points, waiting at each.
// From way point 0 it walks to 1, 2, ... the last, then back to 0, and so
// on; the first wait is at way point 1. Each leg: cross-fade "Go", turn to
// face the point (GameSetting.enemyTurnSpeed degrees per second, linear),
// walk to it (enemyWalkSpeed units per second, linear), cross-fade
// "Standby", wait standTimes[index] seconds of game time (a timer of the
// update hub). Runs until the component is destroyed, which kills the
// running tween and cancels the timer.
#include "characters/MotionBase.h"

#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace pellum::levelmaker {
class IIParam_Move;
}

namespace orvane::indiegame {

class PathMoveControl : public MotionBase {
public:
    engine::Tween curTween;
    engine::RoutineHandle timer;
    std::vector<engine::Vector3> wayPoints;
    // Seconds, one per way point.
    std::vector<float> standTimes;
    // The way point being approached or waited at.
    int index = 0;

    void OnDestroy() override;

    // m's points are in this object's local space, taken to world space now.
    void Move(const pellum::levelmaker::IIParam_Move& m);
    // Fewer than two points: nothing. standTimes[i] = pointParams[i] as a
    // number (0 past the end of pointParams); a text that is not a number is
    // logged and nothing moves.
    void Move(const std::vector<engine::Vector3>& points, const std::vector<std::string>& pointParams);
    void OnMove(bool forward);
};

// A whole decimal number (blanks around allowed); false otherwise.
bool ParseFloat(const std::string& text, float& value);

}  // namespace orvane::indiegame
