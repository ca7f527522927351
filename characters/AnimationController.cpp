/*
 * Drives the named clips of one animation component found under the owner. Operations that take a
 * clip name mostly resolve it through Guarded first and give up on a null result. The ones that
 * start a clip then write its settings into the clip's state before asking the component to play
 * or fade. CrossAnimation keeps a record of its latest request to hold down repeated log lines,
 * and the other operations that change playback clear that record, so the next cross-fade counts
 * as a new one.
 */
#include "characters/AnimationController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace orvane::indiegame {

void AnimationController::Awake() {
    canFreeze = true;
    _animation = Owner()->GetComponentInChildren<engine::Animation>(true);
}

engine::AnimationState* AnimationController::Guarded(const std::string& name) {
    engine::Animation* anim = _animation.Get();
    if (!anim || name.empty()) return nullptr;
    return anim->GetState(name);
}

void AnimationController::CrossAnimation(const std::string& animationName, engine::WrapMode mode, int layer,
                                         float fadeTime, float speed) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) return;
    // Checked before the state is touched, so a refused request leaves both the clip's settings
    // and the record of the last cross-fade as they were.
    if (std::find(ignoreList.begin(), ignoreList.end(), animationName) != ignoreList.end()) return;
    s->layer = layer;
    s->wrapMode = mode;
    s->speed = speed;
    s->weight = 1;
    // Whether this goes on with a run of the same request, one a frame, its
    // clip playing on (asked before the fade, which starts the clip).
    const uint64_t frame = engine::Time::FrameCount();
    const LastCross& l = lastCross_;
    // `l` refers to the live record, so this has to be worked out before the fields below are
    // overwritten. The frame difference may be 0 or 1, so a second request within the same frame
    // also continues the run.
    const bool same = !l.name.empty() && l.name == animationName && l.mode == mode && l.layer == layer &&
                      l.fadeTime == fadeTime && l.speed == speed && l.animation == _animation.Get() &&
                      frame - l.frame <= 1 && _animation->IsPlaying(animationName);
    _animation->CrossFade(animationName, fadeTime);
    // Field by field: the name's buffer is reused, so a run allocates nothing.
    lastCross_.name = animationName;
    lastCross_.mode = mode;
    lastCross_.layer = layer;
    lastCross_.fadeTime = fadeTime;
    lastCross_.speed = speed;
    lastCross_.animation = _animation.Get();
    lastCross_.frame = frame;
    // Identical requests in frames 10, 11, 12 and 13 give runs of 1, 2, 3 and 3: the first two are
    // logged, the later ones return early. The cap at 3 keeps an endless run from overflowing the
    // counter.
    lastCross_.run = same ? std::min(lastCross_.run + 1, 3) : 1;
    if (lastCross_.run > 2) return;
    engine::Log::Info("AnimationController CrossAnimation:" + animationName);
}

void AnimationController::PlayAnimation(const std::string& animationName, engine::WrapMode mode, int layer,
                                        float speed) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) return;
    s->layer = layer;
    s->wrapMode = mode;
    s->speed = speed;
    s->weight = 1;
    s->blendMode = engine::AnimationBlendMode::Blend;
    ForgetCross();
    _animation->Play(animationName);
}

void AnimationController::CrossFadeQueued(const std::string& animationName, engine::WrapMode mode, int layer,
                                          float speed) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) return;
    s->wrapMode = mode;
    s->layer = layer;
    s->speed = speed;
    ForgetCross();
    _animation->CrossFadeQueued(animationName, 0.f, engine::QueueMode::CompleteOthers);
}

void AnimationController::Stop(const std::string& animName) {
    ForgetCross();
    if (engine::Animation* anim = _animation.Get()) anim->Stop(animName);
}

void AnimationController::StopAll() {
    ForgetCross();
    if (engine::Animation* anim = _animation.Get()) anim->Stop();
}

void AnimationController::PauseAll(bool b) {
    engine::Animation* anim = _animation.Get();
    if (!anim) return;
    ForgetCross();
    for (engine::AnimationState* s : anim->States()) s->speed = b ? 0.f : 1.f;
}

void AnimationController::Sample(const std::string& animationName, float offset) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) return;
    ForgetCross();
    if (_animation->IsPlaying()) _animation->Stop();
    s->weight = 1;
    // An offset of 0.25 on a 2 s clip gives 0.5 s; offsets below 0 or above 1 give the first or
    // last pose.
    s->time = std::clamp(offset, 0.f, 1.f) * s->Length();
    // The end of a looping clip would wrap to its first frame; an offset of 1
    // means the last one.
    const engine::WrapMode wrap = s->wrapMode;
    s->wrapMode = engine::WrapMode::ClampForever;
    // Enabled just long enough for this one sample to pose the model, then disabled again so that
    // the clip does not play on from here.
    s->enabled = true;
    _animation->Sample();
    s->enabled = false;
    s->wrapMode = wrap;
}

void AnimationController::Freeze(const std::string& name) {
    if (!canFreeze) return;
    engine::AnimationState* s = Guarded(name);
    if (!s) return;
    const float length = s->Length();
    // The fraction is worked out before Sample runs, because Sample overwrites the time. At 0.5 s
    // into a 2 s clip it passes 0.25, which becomes 0.5 s again. A clip of zero length passes 0
    // instead of dividing by zero.
    Sample(name, length > 0 ? static_cast<float>(s->time) / length : 0.f);
    engine::Log::Info("AnimationController Freeze:" + name);
}

bool AnimationController::IsPlayting(const std::string& name) const {
    engine::Animation* anim = _animation.Get();
    return anim && anim->IsPlaying(name);
}

float AnimationController::CurrrentTime(const std::string& name) {
    engine::AnimationState* s = Guarded(name);
    // A result of 0 means either a clip at its start or a missing one; callers cannot tell them
    // apart.
    return s ? static_cast<float>(s->time) : 0.f;
}

float AnimationController::AnimationLength(const std::string& animationName) {
    engine::AnimationState* s = Guarded(animationName);
    return s ? s->Length() : 0.f;
}

void AnimationController::SetSpeed(const std::string& animationName, float val) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) return;
    ForgetCross();
    s->speed = val;
    s->blendMode = engine::AnimationBlendMode::Blend;
}

void AnimationController::AddIgnore(const std::vector<std::string>& names) {
    // Names are appended without a check for duplicates, and they are not counted either: if two
    // callers add the same name, a single RemoveIgnore lifts it for both.
    ignoreList.insert(ignoreList.end(), names.begin(), names.end());
}

void AnimationController::RemoveIgnore(const std::vector<std::string>& names) {
    for (const std::string& n : names) std::erase(ignoreList, n);
}

void AnimationController::PlayUnScale(const std::string& animationName, engine::WrapMode mode) {
    ForgetCross();
    StartRoutine(UnScaleRoutine(animationName, mode), "PlayUnScale");
}

// The name is taken by value so that the coroutine owns a copy; a reference could dangle once the
// caller's string is gone, as the body goes on over many frames.
engine::Routine AnimationController::UnScaleRoutine(std::string animationName, engine::WrapMode mode) {
    engine::AnimationState* s = Guarded(animationName);
    if (!s) co_return;
    s->wrapMode = mode;
    _animation->Play(animationName);
    const float length = s->Length();
    float progress = 0;
    while (true) {
        co_await engine::EndOfFrame();
        // States are looked up again each frame: a pointer must not be kept
        // across frames (the clip may have been removed meanwhile).
        engine::AnimationState* state = Guarded(animationName);
        if (!state) co_return;
        progress += engine::Time::UnscaledDeltaTime();
        state->SetNormalizedTime(length > 0 ? progress / length : 1.f);
        _animation->Sample();
        // With a 1 s clip and frames of 0.4 s, progress runs 0.4, 0.8, 1.2 and the third frame
        // ends the pass. A looping clip then restarts from 0, dropping the extra 0.2 s. Zero
        // length counts as finished in the first pass.
        if (progress >= length) {
            if (mode != engine::WrapMode::Loop) break;
            progress = 0;
        }
    }
    co_await engine::NextFrame();
}

}  // namespace orvane::indiegame
