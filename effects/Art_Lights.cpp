/*
 * Animates a light's brightness and the start of an animation from game time, polled each frame.
 * Both components darken the light in Start, before their delays run.
 */
#include "effects/Art_Lights.h"

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::indiegame {

void Art_LightControl::Start() {
    timer = static_cast<float>(engine::Time::GameTime());
    // Includes Delay because the elapsed time counts from Start: duration 3 with Delay 1 pulses
    // from second 1 to second 4.
    newduration = duration + Delay;
    if (auto* l = GetComponent<engine::Light>()) l->intensity = 0;
    Interval = std::max(Interval, 0.1f);
}

void Art_LightControl::Update() {
    auto* light = GetComponent<engine::Light>();
    if (!light) return;
    const double now = engine::Time::GameTime();
    const double passed = now - timer;
    if (passed <= Delay) return;
    if (duration == -1 || duration == 0 || passed < newduration) {
        // rate is the period in seconds. Intensity 2 with Interval 1 swings between 1 and 3.
        const double a = std::cos(now / rate * 2 * std::numbers::pi);
        light->intensity = static_cast<float>(a * Interval + intensity);
    } else if (light->intensity > 0) {
        light->intensity = std::max(0.f, light->intensity - FadeOut);
    }
}

void Art_LightDelay::Start() {
    if (auto* a = GetComponent<engine::Animation>()) a->Stop();
    if (auto* l = GetComponent<engine::Light>()) l->intensity = 0;
}

void Art_LightDelay::Update() {
    if (Delay == -1 || engine::Time::GameTime() <= Delay) return;
    if (auto* a = GetComponent<engine::Animation>()) a->Play();
    // Adding to the old Delay keeps the beat: 1.5 with Duration 4 gives 5.5, then 9.5.
    Delay = Looping ? Delay + Duration : -1;
}

}  // namespace orvane::indiegame
