/*
 * Advances tweens each frame and applies delay, loops, easing and callbacks. Update passes frame
 * time to Step, which uses up the delay, starts the tween if needed and hands the elapsed time to
 * GotoElapsed; that turns it into an eased fraction for Apply. Killing only sets a flag, and
 * Compact later frees the flagged tweens and drops the slots emptied by Take. The id map holds
 * plain pointers to tweens owned by the vector, so the two have to change together.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::tween_detail {

namespace {
// Float frame times summed over a second can fall a hair short of it.
constexpr double kEndSlack = 1e-6;
// Starts at 1 because handles treat id 0 as empty. One counter serves all runners, so an old
// handle does not match a tween in a newer runner.
uint64_t g_nextId = 1;

void Call(const std::function<void()>& f) {
    if (!f) return;
    auto copy = f;  // the callback may replace itself
    copy();
}

// A yoyo tween with an odd last loop index ends where it began: 2 loops give lastLoop 1 and so the
// ease at 0.
float EndFraction(const TweenCore& t, int lastLoop) {
    bool back = t.loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    return EaseValue(t.ease, back ? 0.f : 1.f);
}
}  // namespace

void TweenCore::Start() {
    if (begun) return;
    begun = true;
    // Begin comes before Distance, which measures from the state it captures. A distance of 10 at
    // speed 5 then runs for 2 seconds.
    Begin();
    if (speedBased) {
        if (!(duration > 0)) Log::Warning("Tweens: a speed-based tween needs a speed above 0; it ends at once");
        runDuration = duration > 0 ? Distance() / duration : 0;
    } else {
        runDuration = std::max(0.f, duration);
    }
    if (!std::isfinite(runDuration)) {
        Log::Warning("Tweens: a tween with an endless or invalid duration ends at once");
        runDuration = 0;
    }
}

int TweenCore::CompletedLoops() const {
    if (runDuration <= 0) return complete ? std::max(1, loops) : 0;
    int k = static_cast<int>(std::floor(elapsed / runDuration + kEndSlack));
    return loops < 0 ? k : std::min(k, std::max(1, loops));
}

void TweenCore::GotoElapsed(double t) {
    const int loopCount = std::max(1, loops);
    // With no length to divide by, the end value is set at once. An endless tween is not marked
    // complete here and sets that value again on each step.
    if (runDuration <= 0) {
        Apply(EndFraction(*this, loops < 0 ? 0 : loopCount - 1));
        if (loops >= 0) complete = true;
        return;
    }
    if (loops >= 0 && t + kEndSlack >= loopCount * runDuration) {
        Apply(EndFraction(*this, loopCount - 1));
        complete = true;
        return;
    }
    // Duration 2 and t = 2.5 give k = 1 and f = 0.25; on a yoyo tween that odd loop runs
    // backwards, so the ease gets 0.75.
    double k = std::floor(t / runDuration);
    float f = static_cast<float>((t - k * runDuration) / runDuration);
    bool back = loopType == LoopType::Yoyo && std::fmod(k, 2.0) == 1.0;
    Apply(EaseValue(ease, back ? 1.f - f : f));
}

void TweenCore::RewindValues() {
    // Before the start there is no captured state to go back to.
    if (begun) Apply(EaseValue(ease, 0.f));
}

void Step(TweenCore& t, double dt) {
    if (t.killed || t.complete || !t.playing) return;
    if (!t.Alive()) {
        t.killed = true;
        return;
    }
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed + kEndSlack < t.delay) return;
        // Time left over from the delay goes to the tween: a delay of 0.5 passed at 0.6 hands on
        // 0.1.
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
        if (!t.begun) {
            t.Start();
            Call(t.onStart);
            if (t.killed || !t.playing) return;
        }
    }
    t.elapsed += dt;
    t.GotoElapsed(t.elapsed);
    if (t.killed) return;
    Call(t.onUpdate);
    if (t.complete && !t.killed) {
        Call(t.onComplete);
        // OnComplete may have restarted the tween, which clears complete and so keeps it from
        // being killed.
        if (t.complete && t.autoKill) t.killed = true;
    }
}

void CompleteTween(TweenCore& t) {
    if (t.killed || t.complete) return;
    if (!t.Alive()) {
        t.killed = true;
        return;
    }
    t.delayDone = true;
    if (!t.begun) {
        t.Start();
        Call(t.onStart);
        if (t.killed) return;
    }
    if (t.loops < 0) {
        // Endless: to the end of the loop it is in.
        double d = t.runDuration;
        // Stops a hair before the boundary, since the boundary itself counts as the start of the
        // next loop. At elapsed 2.5 with d = 1 the end is 3 - 0.000001, still in the third loop.
        double end = d > 0 ? (std::floor(t.elapsed / d) + 1) * d - kEndSlack : 0;
        t.elapsed = end;
        t.GotoElapsed(end);
        t.complete = true;
    } else {
        t.elapsed = t.TotalDuration();
        t.GotoElapsed(t.elapsed);
    }
    if (t.killed) return;
    t.complete = true;
    Call(t.onComplete);
    if (t.complete && t.autoKill) t.killed = true;
}

void RestartTween(TweenCore& t, bool includeDelay) {
    if (t.killed) return;
    if (!t.Alive()) {
        t.killed = true;
        return;
    }
    t.RewindValues();
    t.elapsed = 0;
    t.complete = false;
    t.playing = true;
    // A tween that has not begun waits out its delay again in either case. One that has begun
    // keeps its captured start, because begun is not cleared.
    if (includeDelay || !t.begun) {
        t.delayDone = false;
        t.delayElapsed = 0;
    }
}

void RewindTween(TweenCore& t, bool includeDelay) {
    RestartTween(t, includeDelay);
    t.playing = false;
}

// ---- runner ----

uint64_t TweenRunner::Add(std::unique_ptr<TweenCore> tween) {
    tween->id = g_nextId++;
    uint64_t id = tween->id;
    byId_[id] = tween.get();
    tweens_.push_back(std::move(tween));
    return id;
}

TweenCore* TweenRunner::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::unique_ptr<TweenCore> TweenRunner::Take(uint64_t id) {
    auto found = byId_.find(id);
    if (found == byId_.end()) return nullptr;
    TweenCore* raw = found->second;
    byId_.erase(found);
    for (auto& p : tweens_)
        if (p.get() == raw) return std::move(p);  // leaves an empty slot, compacted later
    return nullptr;
}

void TweenRunner::Update(float scaledDelta, float unscaledDelta) {
    // Callbacks may call Kill or KillAll during the loop; the counter keeps those from freeing or
    // shifting tweens still being stepped.
    ++updating_;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index on each pass, as a callback that adds a tween can make the vector
        // reallocate.
        TweenCore* t = tweens_[i].get();
        if (t) Step(*t, t->realTime ? unscaledDelta : scaledDelta);
    }
    --updating_;
    if (updating_ == 0) Compact();
}

void TweenRunner::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        auto& p = tweens_[r];
        if (!p) continue;
        if (p->killed) {
            byId_.erase(p->id);
            continue;
        }
        if (w != r) tweens_[w] = std::move(p);
        ++w;
    }
    tweens_.resize(w);
}

int TweenRunner::Kill(const void* target, bool complete, TweenKind kind) {
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = tweens_[i].get();
        if (!t || t->killed || t->target != target || (kind != TweenKind::Any && t->kind != kind)) continue;
        // CompleteTween returns early for a finished tween that was kept, so OnComplete does not
        // run twice, yet the tween is still killed and counted.
        if (complete) CompleteTween(*t);
        t->killed = true;
        ++count;
    }
    if (updating_ == 0) Compact();
    return count;
}

void TweenRunner::KillAll(bool complete) {
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = tweens_[i].get();
        if (!t || t->killed) continue;
        if (complete) CompleteTween(*t);
        t->killed = true;
    }
    if (updating_ == 0) Compact();
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    for (const auto& p : tweens_)
        if (p && !p->killed) ++n;
    return n;
}

bool TweenRunner::HasTweens(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& p) { return p && !p->killed && p->target == target; });
}

}  // namespace engine::tween_detail
