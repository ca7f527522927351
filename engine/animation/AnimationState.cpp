/*
 * Converts a state's time between seconds and fractions of its clip's length, without wrapping: 3
 * seconds of a 2-second clip gives 1.5.
 */
#include "engine/animation/AnimationState.h"

namespace engine {

// `clip` must not be null. `wrapMode` is declared before `clip_`, so it is read before the pointer
// is moved from.
AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip) : wrapMode(clip->wrapMode), clip_(std::move(clip)) {}

float AnimationState::NormalizedTime() const {
    float len = Length();
    return len > 0 ? static_cast<float>(time / len) : 0.f;
}

void AnimationState::SetNormalizedTime(float t) { time = static_cast<double>(t) * Length(); }

}  // namespace engine
