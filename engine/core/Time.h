#pragma once
// Frame time. Game time follows the time scale (stops at 0); real time
// never stops. Headless runs advance both by exactly 1/60 s per frame, so
// runs repeat. All values are seconds.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;              // scaled game time since start
    double unscaledTime = 0;
    double realtime = 0;          // real time since start (virtual when headless)
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 1.f / 60.f;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// Reads the current engine's time. During a fixed step DeltaTime() is the
// fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();            // scaled seconds since start
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The wall clock: real UTC in a window, a virtual clock seeded from --seed
// when the run must repeat.
class Clock {
public:
    // Seconds since the Unix epoch, UTC, with a fractional part.
    static double UtcNow();
    static int64_t UnixSeconds() { return static_cast<int64_t>(UtcNow()); }
};

}  // namespace engine
