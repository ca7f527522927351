/*
 * Passes clip requests to the player cached at creation; the reference is checked on each call, so
 * a player that has gone turns the call into nothing. Stop and SetDefault start their looping clip
 * through Play.
 */
#include "storymaker/SMAnimationCtr.h"

#include "engine/animation/Animation.h"
#include "engine/core/SceneObject.h"

namespace pellum::storymaker {

void SMAnimationCtr::Awake() { _animation = Owner()->GetComponentInChildren<engine::Animation>(true); }

bool SMAnimationCtr::HasClip(const std::string& name) const {
    engine::Animation* a = _animation.Get();
    return a && a->HasClip(name);
}

void SMAnimationCtr::Play(const std::string& name, engine::WrapMode wrapMode) {
    engine::Animation* a = _animation.Get();
    if (!a) return;
    // Set before the fade begins, so the clip already wraps as asked while it blends in.
    if (engine::AnimationState* s = a->GetState(name)) s->wrapMode = wrapMode;
    a->CrossFade(name, kFadeTime);
}

void SMAnimationCtr::Stop() {
    engine::Animation* a = _animation.Get();
    if (!a) return;
    if (defaultAnim.empty()) a->Stop();
    else Play(defaultAnim, engine::WrapMode::Loop);
}

void SMAnimationCtr::SetDefault(const std::string& name) {
    defaultAnim = name;
    Play(name, engine::WrapMode::Loop);
}

}  // namespace pellum::storymaker
