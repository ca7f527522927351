#pragma once
// The named-clip animation component ("engine.Animation"): clips by name,
// one AnimationState per clip, layers, weights, cross-fades, wrap modes and
// events. It animates the transforms (and renderer materials) of its object
// and its descendants.
//
// When it runs: each frame in this component's LateUpdate step, so after
// every Update and the routines' resumption, and in the engine's component
// order among the other LateUpdates. In that step it advances the enabled
// states by the game frame time × speed, moves fading weights, stops clips
// that ended, starts queued cross-fades, writes the blended pose, and then
// sends the events the states passed, in order, to its own object
// (SceneObject::SendMessage(functionName, std::string stringParameter));
// a state sends events while its weight is above 0, so a clip fading out
// still sends them until it has faded. A
// time scale of 0 therefore holds every clip; real-time playback is done by
// setting state times and calling Sample().
//
// Template fields: "clips" (list of clips, JSON form in AnimationClip.h),
// "clip" (the default clip's name), "playAutomatically" (play the default
// clip when enabled), "wrapMode" (default wrap mode for clips that leave
// theirs at Default).
//
// Operations on an unknown clip name do nothing (Play returns false) and log
// nothing: callers check HasClip when they care. Main thread only.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/PoseBlender.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };

class Animation : public Component {
public:
    // The fade time used when none is given.
    static constexpr float kDefaultFadeLength = 0.3f;

    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool HasClip(const std::string& name) const;
    // nullptr for an unknown name.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    // Every state, in clip order.
    std::vector<AnimationState*> States();
    int GetClipCount() const { return static_cast<int>(clips.size()); }
    AnimationClip* GetClip(const std::string& name);
    // Adds a copy of `clip` under `name` (the clip's own name when empty),
    // replacing a clip of that name.
    void AddClip(const AnimationClip& clip, const std::string& name = {});
    void RemoveClip(const std::string& name);

    // Plays the default clip (`clip`); false when there is none.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    // At once, weight 1, no fade; stops the other clips of its layer (or all).
    // A clip already playing keeps its time; otherwise it starts at 0.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades `name` in and the other clips of its layer (or all) out over
    // `fadeLength` seconds of game time; faded-out clips stop. A clip that was
    // not playing starts at time 0 from weight 0.
    void CrossFade(const std::string& name, float fadeLength = kDefaultFadeLength,
                   PlayMode mode = PlayMode::StopSameLayer);
    // CompleteOthers: the cross-fade starts once no other clip is playing
    // (clips that loop never end, so it waits until they are stopped);
    // PlayNow: at once.
    void CrossFadeQueued(const std::string& name, float fadeLength = kDefaultFadeLength,
                         QueueMode queue = QueueMode::CompleteOthers, PlayMode mode = PlayMode::StopSameLayer);
    // Moves the clip's weight to `targetWeight` over `fadeLength`, leaving the
    // others alone.
    void Blend(const std::string& name, float targetWeight = 1.f, float fadeLength = kDefaultFadeLength);
    // Stopping disables the state and rewinds it to time 0; the pose stays
    // where the clip left it.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // Writes the pose of the enabled states at their present times, once:
    // no time passes and no events are sent.
    void Sample();

    // Adds an event to this component's clip `clipName` (each object's clips
    // are its own). False for an unknown clip or a duplicate event.
    bool AddEvent(const std::string& clipName, AnimationEvent event);

    // One animation step with an explicit delta (LateUpdate uses the frame's
    // game delta).
    void Step(float deltaTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Queued {
        std::string name;
        float fadeLength;
        PlayMode mode;
    };
    void SyncStates() const;
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void StopState(AnimationState& s);
    void FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero);
    void BuildPose();

    mutable std::vector<std::shared_ptr<AnimationState>> states_;
    std::vector<Queued> queued_;
    PoseBlender blender_;
};

}  // namespace engine
