/*
 * Plays one state's clip at a time and writes its pose at full weight. Play picks the state and
 * copies its speed and loop flag, so later edits to the state list do not affect playback until
 * the next Play. Step then advances the time, collects the events passed, applies the pose and
 * only then sends the events, so handlers see the new pose. After a state that does not loop has
 * ended, Step returns early and writes no more poses.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/ClipTiming.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationClip* Animator::ClipOf(const AnimatorState& s) const {
    const std::string& want = s.clip.empty() ? s.name : s.clip;
    for (const auto& c : clips)
        if (c && c->name == want) return c.get();
    return nullptr;
}

bool Animator::HasState(const std::string& stateName) const {
    const AnimatorState* s = FindState(stateName);
    return s && ClipOf(*s);
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* s = FindState(stateName);
    AnimationClip* c = s ? ClipOf(*s) : nullptr;
    if (!c) {
        Log::Warning("Animator on '" + (Owner() ? Owner()->Name() : std::string()) + "': no state '" + stateName + "'");
        return false;
    }
    // ClipOf returns a bare pointer, so this finds its owner in the list; holding it keeps the
    // clip alive even if it is removed from `clips`.
    for (const auto& p : clips)
        if (p.get() == c) clip_ = p;
    current_ = s->name;
    stateSpeed_ = s->speed;
    loop_ = s->loop;
    time_ = static_cast<double>(normalizedTime) * c->Length();
    playing_ = true;
    posePending_ = true;
    return true;
}

float Animator::NormalizedTime() const {
    float len = clip_ ? clip_->Length() : 0.f;
    return len > 0 ? static_cast<float>(time_ / len) : 0.f;
}

void Animator::Step(float dt) {
    if (!Owner() || !clip_ || (!playing_ && !posePending_)) return;
    std::shared_ptr<AnimationClip> clip = clip_;  // a handler may play another state
    const WrapMode wrap = loop_ ? WrapMode::Loop : WrapMode::ClampForever;
    const double prev = time_;
    std::vector<const AnimationEvent*> passes;
    std::vector<AnimationEvent> fire;
    if (playing_) {
        // Both speeds multiply the delta: 0.02 s at speed 2 and state speed 0.5 advances 0.02 s.
        time_ += static_cast<double>(dt) * speed * stateSpeed_;
        CollectEventPasses(*clip, loop_ ? WrapMode::Loop : WrapMode::Once, prev, time_, passes);
        // Copied, because a handler may change the clip's events and leave the collected pointers
        // dangling.
        for (const AnimationEvent* e : passes) fire.push_back(*e);
        const float len = clip->Length();
        // Forward play ends at the length and backward play at 0, so a backward state has to start
        // above 0, for example at normalizedTime 1.
        if (!loop_ && (stateSpeed_ * speed >= 0 ? time_ >= len : time_ <= 0)) playing_ = false;
    }
    blender_.SetRoot(GetTransform());
    blender_.Begin();
    blender_.BeginLayer();
    blender_.Add(*clip, WrapClipTime(time_, clip->Length(), wrap), 1.f);
    blender_.EndLayer();
    blender_.Apply();
    posePending_ = false;
    // A handler may destroy this component or its object, so both are checked before each send.
    Ref<Component> self(this);
    SceneObject* owner = Owner();
    for (const AnimationEvent& e : fire) {
        if (!self || !owner->IsAlive()) break;
        owner->SendMessage(e.functionName, std::any(e.stringParameter));
    }
}

void Animator::OnEnable() {
    // The default state starts only if nothing was played before, so enabling the component again
    // resumes the current state.
    if (!defaultState.empty() && current_.empty()) Play(defaultState);
}

void Animator::LateUpdate() {
    Step(updateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace engine
