// Helper rows on the named-clip animation component.
#include "framework/Helper.h"

#include "engine/animation/Animation.h"

#include <algorithm>

namespace pellum::common {

// A missing component is treated like a missing clip: nothing happens.
void Helper::PlayAnimation(const std::string& animationName, engine::Animation* anim, engine::WrapMode mode,
                           int layer, float speed) {
    // An unknown clip returns before anything is written, so a mistyped name leaves the current
    // animation running.
    if (animationName.empty() || !anim) return;
    engine::AnimationState* state = anim->GetState(animationName);
    if (!state) return;
    // These settings are written to the component's own state before the fade starts, so the clip
    // fades in with them.
    state->layer = layer;
    state->wrapMode = mode;
    state->speed = speed;
    anim->CrossFade(animationName, engine::Animation::kDefaultFadeLength);
}

void Helper::SampleAnimation(const std::string& animationName, engine::Animation* anim, float offset) {
    if (animationName.empty() || !anim) return;
    engine::AnimationState* state = anim->GetState(animationName);
    if (!state) return;
    offset = std::clamp(offset, 0.f, 1.f);
    // Playback is stopped first so that a running clip does not compete with the sampled pose.
    if (anim->IsPlaying()) anim->Stop();
    state->weight = 1;
    // For example, offset 0.25 of a 2 second clip gives time 0.5.
    state->time = static_cast<double>(offset) * state->Length();
    // The state is enabled only around Sample: a disabled state would add nothing to the pose, and
    // one left enabled would go on animating.
    state->enabled = true;
    anim->Sample();
    state->enabled = false;
}

}  // namespace pellum::common
