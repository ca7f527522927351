#pragma once
// A minimal state-machine animator ("engine.Animator"): named states, each
// bound to one of its clips, played at once by name. No transitions or
// parameters: whoever drives it calls Play(stateName).
//
// Runs in its LateUpdate step like Animation (see Animation.h), on game time
// or, with updateMode UnscaledTime, on real time (it then plays while the
// time scale is 0). A state that does not loop holds its last frame when it
// ends. Events of the state's clip go to the animator's object.
//
// Template fields: "clips" (clip list, JSON form in AnimationClip.h),
// "states" ([{"name": "Open", "clip": "Take 001", "speed": 1, "loop": false}];
// an empty "clip" means the clip named like the state), "defaultState"
// (played when enabled), "updateMode" (0 game time, 2 real time), "speed".
#include "engine/animation/AnimationClip.h"
#include "engine/animation/PoseBlender.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
    bool loop = false;
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 2 };

    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    bool HasState(const std::string& stateName) const;
    // Starts the state at once at `normalizedTime` of its clip. Unknown
    // states (or states whose clip is missing) log a warning; false then.
    bool Play(const std::string& stateName, float normalizedTime = 0.f);
    // Empty before the first Play.
    const std::string& CurrentState() const { return current_; }
    // Seconds into the current state's clip / its length, not wrapped.
    float NormalizedTime() const;
    // A state is playing until a non-looping state reaches its end.
    bool IsPlaying() const { return playing_; }

    void Step(float deltaTime);
    void OnEnable() override;
    void LateUpdate() override;

private:
    const AnimatorState* FindState(const std::string& name) const;
    AnimationClip* ClipOf(const AnimatorState& s) const;

    std::string current_;
    std::shared_ptr<AnimationClip> clip_;
    float stateSpeed_ = 1;
    bool loop_ = false;
    double time_ = 0;
    bool playing_ = false;
    bool posePending_ = false;
    PoseBlender blender_;
};

}  // namespace engine
