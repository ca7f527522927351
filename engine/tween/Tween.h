#pragma once
// Tween handles. A Tween names one running tween by id; it never dangles:
// once the tween is killed or has completed (and auto-kill removed it) the
// handle reads as inactive and every call on it does nothing. Handles are
// cheap to copy; keep them instead of pointers. Made by Tweens (Tweens.h).
//
// Life of a tween: created playing; after its delay it starts (start values
// are taken then, speed-based durations worked out, OnStart called once);
// each update it advances by the frame's game time, or real time with
// SetUpdate(true); after its loops it completes (OnComplete), and is removed
// unless SetAutoKill(false) or the completion callback restarted it. Kill
// removes it without OnComplete; Kill(true) first jumps to the end and calls
// OnComplete. A tween whose target is destroyed ends quietly (no callbacks).
//
// Settings (ease, delay, loops, speed-based, update mode, target) are read
// when the tween starts: set them right after creating it. Main thread only.
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1 };

// What a tween drives, for killing one kind on a target.
enum class TweenKind : uint8_t { Any, Value, Move, Rotate, Scale, Path, Material, Sequence };

namespace tween_detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    uint64_t Id() const { return id_; }
    // Not killed and not removed after completing.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused and not complete (a tween in its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop: for speed-based tweens known once started (0 before).
    float Duration() const;
    // Seconds played since the start, delay excluded, all loops counted.
    float Elapsed() const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: -1 endless; 0 or 1 play once. Yoyo plays every second loop backward.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration argument is a speed: units per second, degrees per second
    // for rotations. The duration is worked out from the distance at start.
    Tween& SetSpeedBased(bool speedBased = true);
    // true: real time, running while the time scale is 0.
    Tween& SetUpdate(bool realTime);
    Tween& SetAutoKill(bool autoKill);
    // A target for Tweens::Kill(target). Objects (scene objects, components)
    // also tie the tween's life to theirs; a shared_ptr target does the same
    // through a weak pointer; any other pointer is only a key.
    template <class T>
    Tween& SetTarget(T* target);
    template <class T>
    Tween& SetTarget(const std::shared_ptr<T>& target) {
        return SetTargetShared(target.get(), std::weak_ptr<const void>(target));
    }

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    // Jumps to the end and completes (OnComplete). Endless tweens jump to the
    // end of their current loop.
    void Complete();
    // Back to the start values and playing again; with includeDelay the delay
    // runs again. OnStart is not called again.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    void Pause();
    void Play();

protected:
    tween_detail::TweenCore* Core() const;
    Tween& SetTargetKey(const void* key);
    Tween& SetTargetObject(const Object* object);
    Tween& SetTargetShared(const void* key, std::weak_ptr<const void> life);
    uint64_t id_ = 0;
};

template <class T>
Tween& Tween::SetTarget(T* target) {
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>)
        return SetTargetObject(target);
    else
        return SetTargetKey(target);
}

// A timeline of tweens and callbacks, itself a tween. Tweens put into it
// belong to it from then on: their handles read as inactive, so set their
// options (ease, delay, callbacks) before adding them. Nested tweens keep
// their ease, delay, finite loops and callbacks; they cannot be speed-based
// or endless (such a tween is logged and played as 1 loop of its duration
// in seconds). Sequences play once.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : Tween(id) {}
    // At the current end of the sequence.
    Sequence& Append(Tween tween);
    // At the start time of the last appended, joined or inserted tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Seconds from start to end of the sequence.
    float Length() const;
};

}  // namespace engine
