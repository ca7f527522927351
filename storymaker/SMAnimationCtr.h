#pragma once
// SMAnimationCtr: plays named clips on a story copy through the first
// animation player on its object or below it (found on creation; a copy
// without one makes every call do nothing). Added to a copy by the
// executors when missing.
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animation;
}

namespace pellum::storymaker {

class SMAnimationCtr : public engine::Component {
public:
    static constexpr float kFadeTime = 0.1f;

    engine::Ref<engine::Animation> _animation;
    std::string defaultAnim;

    void Awake() override;
    // Sets the clip's wrap mode and cross-fades to it over kFadeTime.
    void Play(const std::string& name, engine::WrapMode wrapMode);
    // Back to defaultAnim (looping); with no default, stops every clip.
    void Stop();
    void SetDefault(const std::string& name);
    // True when there is a player and it has that clip.
    bool HasClip(const std::string& name) const;
    bool HasPlayer() const { return static_cast<bool>(_animation); }
};

}  // namespace pellum::storymaker
