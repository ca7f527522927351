#pragma once
// SelfRotate: spins about the vertical axis by `angle` degrees per step,
// the first step 0.01 s after Rotate and then every `interval` seconds of
// game time, until the component is removed. No code of this game adds it.
#include "characters/MotionBase.h"

namespace orvane::indiegame {

class SelfRotate : public MotionBase {
public:
    float angle = 0;

    SelfRotate();
    void Rotate(float interval, float angle);
    // Adds angle to the euler y (x and z kept).
    void OnRotate();
};

}  // namespace orvane::indiegame
