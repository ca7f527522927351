#pragma once
// StandRotateControl: stands and looks around through a ring of relative
// turns. After `interval` seconds (game time) it cross-fades "Go", turns by
// the next angle of the ring (about y, the shortest way, at
// GameSetting.enemyTurnSpeed degrees per second, linear), cross-fades
// "Standby" and waits `interval` again; the angle goes to the back of the
// ring. Runs until the component is destroyed (which kills the turn).
#include "characters/MotionBase.h"

#include "engine/tween/Tween.h"

#include <deque>
#include <string>

namespace orvane::indiegame {

class StandRotateControl : public MotionBase {
public:
    engine::Tween curTween;
    // Degrees, used as a ring.
    std::deque<float> angles;
    // Seconds.
    float interval = 0;

    StandRotateControl();
    void OnDestroy() override;

    // angleStr: numbers separated by commas ("90,-90"). A text with a
    // non-number is logged and nothing is scheduled.
    void Rotate(float interval, const std::string& angleStr);
    void OnRotate();
};

}  // namespace orvane::indiegame
