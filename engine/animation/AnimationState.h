#pragma once
// The playback state of one clip of an Animation component. The component
// owns it; pointers stay valid until the clip is removed or the component
// is destroyed (do not keep them across frames: look the state up by name).
#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>

namespace engine {

enum class AnimationBlendMode { Blend = 0, Additive = 1 };

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<AnimationClip> clip);

    const std::string& Name() const { return clip_->name; }
    AnimationClip& Clip() const { return *clip_; }
    float Length() const { return clip_->Length(); }
    // time / length; 0 for a clip of no length.
    float NormalizedTime() const;
    void SetNormalizedTime(float t);

    // Higher layers take their weight first (see PoseBlender.h).
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;
    // Playback rate; 0 holds the time, negative plays backward.
    float speed = 1;
    float weight = 0;
    // Seconds since the clip started, not wrapped (a looping clip goes past
    // its length).
    double time = 0;
    // Playing. Set directly to start or stop without touching anything else.
    bool enabled = false;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;

    // True while a cross-fade or blend is moving the weight.
    bool IsFading() const { return fading_; }

private:
    friend class Animation;
    std::shared_ptr<AnimationClip> clip_;
    bool fading_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;          // weight per second
    bool stopWhenFaded_ = false;  // fading out: stop at weight 0
};

}  // namespace engine
