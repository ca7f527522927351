/*
 * Drives the game with random input and watches its invariants, one step per FrameBegin call. Time
 * is counted from those calls at 1/60 s each, not read from a clock. A call first checks the state
 * the previous frame left, then logs once a minute, then either ends the run or lets the helpers
 * push input events. The helpers share one generator and keep their own next-due times, so the
 * order in which they run and draw is part of what a seed reproduces.
 */
#include "engine/app/Monkey.h"
#include "engine/app/Walkthrough.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace engine {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kOffLevelPatience = 20;  // seconds off the wanted level before asking again
constexpr double kAskAgainAfter = 15;     // seconds between two asks for a level
constexpr double kTapSettle = 1.5;        // seconds after a tap before a level is asked for
}  // namespace

// The second number in statm is the resident size in pages; the first is read only to get past it.
// With 4096-byte pages, 2500 resident pages give 2500 * 4 = 10000 kB.
long long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long pages = 0, resident = 0;
    int n = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The multiplication wraps modulo 2^64, which is well defined for unsigned values, and spreads
// neighbouring seeds far apart. Seed 0 becomes 1.
MonkeyPlayer::MonkeyPlayer(double seconds, uint64_t seed, std::unique_ptr<MonkeyWorld> world)
    : seconds_(seconds), seed_(seed), world_(std::move(world)), rng_(seed * 0x9E3779B97F4A7C15ull + 1) {}

MonkeyPlayer::~MonkeyPlayer() = default;

// Each draw advances the shared generator, so adding, removing or reordering a draw changes
// everything a given seed does afterwards.
double MonkeyPlayer::Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

bool MonkeyPlayer::Chance(double p) { return Uniform(0, 1) < p; }

void MonkeyPlayer::Push(InputEvent::Kind kind, const std::string& name) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    Input::Push(e);
}

void MonkeyPlayer::PushAxis(Vector2 axis) {
    if (axis.x == stick_.x && axis.y == stick_.y) return;
    stick_ = axis;
    PushPadStick(axis);
}

void MonkeyPlayer::Touch(Vector2 point) {
    // Down and up before the next frame: the widget layer hit-tests it
    // like a quick tap of a finger and clicks whatever is topmost there.
    constexpr int kFinger = 1;
    InputEvent e;
    e.id = kFinger;
    e.position = point;
    e.kind = InputEvent::Kind::TouchDown;
    Input::Push(e);
    e.kind = InputEvent::Kind::TouchUp;
    Input::Push(e);
}

void MonkeyPlayer::Stick(double now) {
    // sweepEnd_ starts at 0, so the first call already draws a sweep. About half the sweeps go on
    // from the last end angle; the others jump to a new one, like a thumb put down afresh.
    if (now >= sweepEnd_) {
        sweepStart_ = now;
        sweepEnd_ = now + Uniform(0.5, 4.0);
        a0_ = Chance(0.5) ? a1_ : Uniform(0, 2 * M_PI);
        a1_ = a0_ + Uniform(-M_PI, M_PI);
        const double r = Uniform(0, 1);
        // A fifth of the sweeps let the stick go, a quarter (0.2 to 0.45) push it part way, and
        // the rest push it fully.
        magnitude_ = r < 0.2 ? 0.0 : r < 0.45 ? Uniform(0.3, 0.6) : 1.0;
    }
    const double k = (now - sweepStart_) / std::max(1e-6, sweepEnd_ - sweepStart_);
    const double a = a0_ + (a1_ - a0_) * k;
    // Quantised so a held stick does not send an axis event every frame.
    auto q = [](double v) { return static_cast<float>(std::round(v * 50.0) / 50.0); };
    // Steps of 0.02: at 45 degrees and full push, 0.7071 * 50 = 35.36 rounds to 35 and gives 0.7.
    // PushAxis then drops the pair when it equals the last one sent.
    PushAxis({q(std::cos(a) * magnitude_), q(std::sin(a) * magnitude_)});
}

void MonkeyPlayer::Button(double now) {
    if (buttonDown_ && now >= buttonUp_) {
        Push(InputEvent::Kind::KeyUp, "pad:a");
        buttonDown_ = false;
        nextPress_ = now + Uniform(0.3, 5.0);
    } else if (!buttonDown_ && now >= nextPress_) {
        Push(InputEvent::Kind::KeyDown, "pad:a");
        buttonDown_ = true;
        buttonUp_ = now + (Chance(0.6) ? Uniform(kFrame, 0.15) : Uniform(0.3, 3.0));
    }
}

// The next time is drawn before the targets are looked up, so a screen without buttons costs one
// lookup per interval, not one per frame. lastTap_ changes only when a touch is really sent,
// because Levels waits on it.
void MonkeyPlayer::Taps(double now) {
    if (now < nextTap_) return;
    nextTap_ = now + Uniform(1.5, 8.0);
    std::vector<MonkeyTap> targets = world_->TapTargets();
    if (targets.empty()) return;
    // The distribution includes both ends, hence size() - 1; the empty check above keeps that from
    // wrapping around.
    const size_t i = std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng_);
    Touch(targets[i].point);
    lastTap_ = now;
}

void MonkeyPlayer::Keys(double now) {
    if (escapeDown_) {
        Push(InputEvent::Kind::KeyUp, "Escape");
        escapeDown_ = false;
    }
    if (now < nextEscape_) return;
    nextEscape_ = now + Uniform(5.0, 40.0);
    Push(InputEvent::Kind::KeyDown, "Escape");
    escapeDown_ = true;
}

void MonkeyPlayer::AppPause(double now) {
    // appResume_ is the time to resume while the application is paused, and -1 otherwise.
    if (appResume_ >= 0) {
        if (now < appResume_) return;
        Push(InputEvent::Kind::Resume, "");
        appResume_ = -1;
        nextAppPause_ = now + Uniform(20.0, 120.0);
        return;
    }
    if (now < nextAppPause_) return;
    Push(InputEvent::Kind::Pause, "");
    appResume_ = now + Uniform(0.1, 2.0);
}

void MonkeyPlayer::Levels(double now) {
    // A tap's action may come a moment later (a button's underline
    // animation); a level asked for meanwhile would race it as no player can.
    if (levels_.empty() || now - lastTap_ < kTapSettle) return;
    // 600 s over 3 levels gives 200 s each. The index does not wrap, so the last level keeps
    // whatever time is left.
    const double dwell = seconds_ / static_cast<double>(levels_.size());
    if (levels_.size() > 1 && now - levelSince_ >= dwell && levelIndex_ + 1 < levels_.size()) {
        ++levelIndex_;
        levelSince_ = now;
        offLevelSince_ = -1;
        // The index has moved on even if the game refuses. The branch below then finds the wrong
        // level and asks again once the patience has run out.
        if (world_->GoToLevel(levels_[levelIndex_])) {
            lastAsk_ = now;
            Log::Info("monkey: on to " + levels_[levelIndex_]);
        }
        return;
    }
    if (world_->CurrentLevel() == levels_[levelIndex_]) {
        offLevelSince_ = -1;
        return;
    }
    if (offLevelSince_ < 0) offLevelSince_ = now;
    // Asking does not reset offLevelSince_, so after the first 20 s the request is repeated every
    // 15 s until the level is reached. A refused request leaves lastAsk_ alone and is tried again
    // next frame.
    if (now - offLevelSince_ >= kOffLevelPatience && now - lastAsk_ >= kAskAgainAfter) {
        if (world_->GoToLevel(levels_[levelIndex_])) {
            lastAsk_ = now;
            Log::Info("monkey: back to " + levels_[levelIndex_]);
        }
    }
}

void MonkeyPlayer::FrameBegin() {
    if (failed_ || finished_ || !world_) return;
    Engine& engine = Engine::Get();
    if (frames_ == 0) {
        levels_ = world_->Levels();
        std::string names;
        for (const std::string& l : levels_) names += (names.empty() ? "" : ", ") + l;
        Log::Info("monkey: " + std::to_string(static_cast<long long>(seconds_)) + " s, seed " + std::to_string(seed_) +
                  ", levels: " + (names.empty() ? "none" : names));
    }
    const double now = static_cast<double>(frames_) * kFrame;
    ++frames_;

    // The state the last frame left, before this frame's input.
    std::string broken = world_->Check();
    if (!broken.empty()) {
        char head[160];
        std::snprintf(head, sizeof head, "monkey: invariant broken at frame %llu (%.2f s, seed %llu): ",
                      static_cast<unsigned long long>(engine.TimeData().frameCount), now,
                      static_cast<unsigned long long>(seed_));
        Log::Error(head + broken);
        failed_ = true;
        engine.RequestQuit(4);
        return;
    }
    // frames_ has already been raised, so 1 means the first call; it logs a baseline to compare
    // later minutes with.
    if (static_cast<long long>(now / 60.0) > minute_ || frames_ == 1) {
        minute_ = static_cast<long long>(now / 60.0);
        char line[200];
        std::snprintf(line, sizeof line, "monkey: minute %lld: rss %lld kB, objects %zu, routines %zu", minute_,
                      ResidentKilobytes(), engine.ObjectCount(), engine.Routines().Count());
        std::string extra = world_->Describe();
        Log::Info(line + (extra.empty() ? "" : ", " + extra));
    }
    // This comes after the invariant check, so the state left by the last played frame is checked
    // too. A pending pause is resumed first, so the run does not end paused.
    if (now >= seconds_) {
        if (appResume_ >= 0) Push(InputEvent::Kind::Resume, "");
        char line[120];
        std::snprintf(line, sizeof line, "monkey: %.0f s played, no invariant broken", seconds_);
        Log::Info(line);
        finished_ = true;
        engine.RequestQuit(0);
        return;
    }
    Levels(now);
    Stick(now);
    Button(now);
    Taps(now);
    Keys(now);
    AppPause(now);
}

}  // namespace engine
