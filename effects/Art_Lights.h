#pragma once
// Light animators, on an object with an engine::Light (and, for
// Art_LightDelay, an engine::Animation). Game time is the engine's scaled
// time since start.
//
//   Art_LightControl  a pulsing light. Start: timer = game time,
//                     newduration = duration + Delay, intensity 0, Interval at
//                     least 0.1. Each frame, once more than Delay seconds have
//                     passed since start: the intensity is
//                     cos(game time / rate x 2 pi) x Interval + intensity while
//                     duration is -1 or 0 or fewer than newduration seconds
//                     have passed; after that it falls by FadeOut per frame
//                     down to 0.
//   Art_LightDelay    Start: stops the animation and sets the intensity to 0.
//                     Each frame, when game time exceeds Delay (and Delay is
//                     not -1): plays the animation's default clip; Delay then
//                     becomes Delay + Duration when Looping, else -1.
//
// Template forms:
//   {"type": "orvane.indiegame.Art_LightControl", "duration": -1, "rate": 2, "intensity": 0.8,
//    "Interval": 0.2}
//   {"type": "orvane.indiegame.Art_LightDelay", "Delay": 1.5, "Looping": true, "Duration": 4}
#include "engine/core/Component.h"

namespace orvane::indiegame {

class Art_LightControl : public engine::Component {
public:
    float duration = -1;
    float rate = 0.5f;
    float Delay = 0;
    float intensity = 2;
    float Interval = 1;
    float FadeOut = 0.1f;
    float newduration = 0;
    float timer = 0;

    void Start() override;
    void Update() override;
};

class Art_LightDelay : public engine::Component {
public:
    float Delay = 0;
    bool Looping = false;
    float Duration = 0;

    void Start() override;
    void Update() override;
};

}  // namespace orvane::indiegame
