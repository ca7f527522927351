#pragma once
// AnimationController: the one way the game plays clips on a character
// model (the named-clip engine::Animation component of the model).
//
// Guards: unless said otherwise an operation does nothing when there is no
// animation component, the clip name is empty or the component has no clip
// of that name. CrossAnimation also does nothing for a name in ignoreList
// (used while the girl pushes a box, so joystick moves do not replace the
// push clip); PlayAnimation is not subject to it.
//
// PlayUnScale plays a clip in real time: a routine on this component sets
// the clip's time from unscaled frame time at the end of every frame and
// samples the pose, so it goes on while the game's time scale is 0. It stops
// with this component (disabled or destroyed). Main thread only.
#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace orvane::indiegame {

class AnimationController : public engine::Component {
public:
    static constexpr const char* TAG = "AnimationController";

    // The animation component driven; on creation the first one in this
    // object's hierarchy (UnitBehaviour::ChangeModel rebinds it).
    engine::Ref<engine::Animation> _animation;
    // Freeze does nothing while false (the dead state clears it).
    bool canFreeze = true;
    // Clip names CrossAnimation refuses; may hold duplicates.
    std::vector<std::string> ignoreList;

    void Awake() override;

    // Layer, wrap mode, speed and weight 1, then a cross-fade over fadeTime
    // seconds (other clips of the layer fade out); logs
    // "AnimationController CrossAnimation:<name>", but not for every frame
    // of a run: a request that repeats the one of the frame before (same
    // clip and settings, the clip still playing, nothing else played,
    // stopped or sampled since), which itself repeated the one before it,
    // fades again without a line. The moving girl asks every frame: her run
    // logs its first two requests, not sixty lines a second; two requests a
    // frame apart (a state's, then an item's) are both logged.
    void CrossAnimation(const std::string& animationName, engine::WrapMode mode, int layer, float fadeTime,
                        float speed);
    // At once, no fade, normal (blending) mode.
    void PlayAnimation(const std::string& animationName, engine::WrapMode mode, int layer, float speed);
    // Fade length 0, once the clips playing now have completed.
    void CrossFadeQueued(const std::string& animationName, engine::WrapMode mode, int layer, float speed);
    // Only the component must exist.
    void Stop(const std::string& animName);
    void StopAll();
    // Every clip's speed to 0 (b) or 1 (!b); speeds set earlier are lost.
    void PauseAll(bool b);
    // Holds the pose of the clip at `offset` (fraction of its length,
    // clamped to 0..1); stops whatever plays first.
    void Sample(const std::string& animationName, float offset);
    // Holds the clip's pose at its current time; logs
    // "AnimationController Freeze:<name>". Nothing while !canFreeze.
    void Freeze(const std::string& name);
    bool IsPlayting(const std::string& name) const;
    // Seconds into the clip (0 for a missing clip).
    float CurrrentTime(const std::string& name);
    // Seconds; 0 under the guards.
    float AnimationLength(const std::string& animationName);
    void SetSpeed(const std::string& animationName, float val);
    void AddIgnore(const std::vector<std::string>& names);
    // Removes every occurrence of each name.
    void RemoveIgnore(const std::vector<std::string>& names);
    // Starts the real-time playback routine; with Loop it runs until
    // stopped, otherwise it ends one frame after one clip length.
    void PlayUnScale(const std::string& animationName, engine::WrapMode mode);

private:
    // The last logged cross-fade; cleared by every other playback change.
    struct LastCross {
        std::string name;
        engine::WrapMode mode = engine::WrapMode::Default;
        int layer = 0;
        float fadeTime = 0, speed = 0;
        const engine::Animation* animation = nullptr;
        uint64_t frame = 0;  // of the latest request, logged or not
        int run = 0;         // requests in the run so far, one a frame
    };
    LastCross lastCross_;
    void ForgetCross() { lastCross_.name.clear(); }
    // The clip's state when the guards pass, else nullptr.
    engine::AnimationState* Guarded(const std::string& name);
    engine::Routine UnScaleRoutine(std::string animationName, engine::WrapMode mode);
};

}  // namespace orvane::indiegame
