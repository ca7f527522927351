#pragma once
// The tween records behind handles, and the runner that updates them. For
// the tween module and its tests; game code uses Tween.h and Tweens.h.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::tween_detail {

struct TweenCore {
    virtual ~TweenCore() = default;

    uint64_t id = 0;
    TweenKind kind = TweenKind::Value;
    // Settings.
    float duration = 0;  // seconds, or a speed when speedBased
    bool speedBased = false;
    Ease ease = kDefaultEase;
    float delay = 0;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool autoKill = true;
    const void* target = nullptr;
    Ref<Object> link;
    bool linked = false;
    std::weak_ptr<const void> weakLink;
    bool weakLinked = false;
    std::function<void()> onStart, onUpdate, onComplete;
    // State.
    bool begun = false;      // start values taken
    bool delayDone = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    double delayElapsed = 0;
    double elapsed = 0;
    double runDuration = 0;  // seconds of one loop

    bool Alive() const {
        if (linked && !link) return false;
        if (weakLinked && weakLink.expired()) return false;
        return true;
    }
    // Takes start values and works out the loop duration; once per tween.
    void Start();
    double TotalDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : std::max(1, loops) * runDuration;
    }
    int CompletedLoops() const;

    // Captures the start values from the target.
    virtual void Begin() {}
    // Distance from start to end value (units or degrees), after Begin.
    virtual double Distance() const { return 0; }
    // Writes the value at eased fraction f (0 start, 1 end; may overshoot).
    virtual void Apply(float f) = 0;
    // Puts the tween at `t` seconds after its start (delay excluded), setting
    // `complete` once past its last loop. Sequences drive their items here.
    virtual void GotoElapsed(double t);
    virtual void RewindValues();
};

// The tweens of one engine: created by Tweens, updated once a frame.
class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    uint64_t Add(std::unique_ptr<TweenCore> tween);
    // nullptr for unknown, removed or nested ids.
    TweenCore* Find(uint64_t id) const;
    // Detaches a tween (to nest it in a sequence).
    std::unique_ptr<TweenCore> Take(uint64_t id);

    // Advances game-time tweens by scaledDelta and real-time ones by
    // unscaledDelta, in creation order. Tweens made during the update first
    // advance in the next one.
    void Update(float scaledDelta, float unscaledDelta);
    int Kill(const void* target, bool complete, TweenKind kind);
    void KillAll(bool complete);
    int ActiveCount() const;
    bool HasTweens(const void* target) const;

private:
    void Compact();
    std::vector<std::unique_ptr<TweenCore>> tweens_;
    std::unordered_map<uint64_t, TweenCore*> byId_;
    int updating_ = 0;
};

// Operations shared by handles and the runner.
void Step(TweenCore& t, double delta);
void CompleteTween(TweenCore& t);
void RestartTween(TweenCore& t, bool includeDelay);
void RewindTween(TweenCore& t, bool includeDelay);

}  // namespace engine::tween_detail
