/*
 * Measures the frame rate over intervals of real time.
 */
#include "effects/Art_Settings.h"

#include "engine/core/Time.h"

#include <cmath>

namespace orvane::indiegame {

void FramesPerSecond::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    timeleft -= dt;
    accum += 1.f / dt;
    ++frames;
    if (timeleft <= 0) {
        // A mean of per-frame rates: frames of 0.01 s and 0.03 s give 67.
        fps = std::to_string(std::lround(accum / static_cast<float>(frames)));
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

}  // namespace orvane::indiegame
