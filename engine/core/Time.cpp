/*
 * Answers time queries from the current engine's TimeState, and takes wall-clock time from the
 * engine when there is one. Nothing is cached here, so each call sees what the state holds at that
 * moment.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

namespace engine {

static TimeState& T() { return Engine::Get().TimeData(); }

float Time::DeltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return T().smoothDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
double Time::GameTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().realtime; }
float Time::TimeScale() { return T().timeScale; }
// NaN becomes 0 as well, since std::max keeps its first argument when the comparison is false.
void Time::SetTimeScale(float s) { T().timeScale = std::max(0.f, s); }
uint64_t Time::FrameCount() { return T().frameCount; }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

double Clock::UtcNow() {
    // Without a current engine the system clock answers, so this can be called at any time.
    if (Engine* e = Engine::Current()) return e->WallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
