/*
 * Plays named clips on an object by keeping one playback state per clip and blending the enabled
 * ones into a pose. Play, CrossFade, Blend and Stop change only the states; LateUpdate then calls
 * Step, which advances time and fades, builds the pose, stops what has ended, starts a queued clip
 * and finally sends the clip events. The clips list is public and may change at any time, so
 * methods that use states_ first bring it in line through SyncStates.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/ClipTiming.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// Compares the non-null clips with the states in order and returns early when they match.
// Otherwise it rebuilds the list, reusing the state of any clip still present so that its time,
// weight and fade survive. States of removed clips are let go, so a raw pointer from GetState
// should not be kept across clip changes.
void Animation::SyncStates() const {
    size_t n = 0;
    bool same = true;
    for (const auto& c : clips) {
        if (!c) continue;
        if (n >= states_.size() || states_[n]->clip_ != c) {
            same = false;
            break;
        }
        ++n;
    }
    if (same && n == states_.size()) return;
    std::vector<std::shared_ptr<AnimationState>> next;
    for (const auto& c : clips) {
        if (!c) continue;
        auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->clip_ == c; });
        next.push_back(it != states_.end() ? *it : std::make_shared<AnimationState>(c));
    }
    states_ = std::move(next);
}

bool Animation::HasClip(const std::string& name) const {
    return std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
    SyncStates();
    for (const auto& s : states_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::States() {
    SyncStates();
    std::vector<AnimationState*> out;
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

AnimationClip* Animation::GetClip(const std::string& name) {
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

// Stores a copy, so the source stays untouched by the rename. A clip of the same name is replaced
// in its slot; as states are matched by clip pointer, the replacement starts with a fresh, stopped
// state.
void Animation::AddClip(const AnimationClip& source, const std::string& name) {
    auto copy = std::make_shared<AnimationClip>(source);
    if (!name.empty()) copy->name = name;
    auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name == copy->name; });
    if (it != clips.end())
        *it = std::move(copy);
    else
        clips.push_back(std::move(copy));
    SyncStates();
}

void Animation::RemoveClip(const std::string& name) {
    // Null entries are cleared out along the way.
    std::erase_if(clips, [&](const auto& c) { return !c || c->name == name; });
    SyncStates();
}

// The state's own mode wins, then the component's, and Once applies when both are Default.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
}

void Animation::FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero) {
    // Written as a negation so that NaN also takes the immediate path, like zero and negative
    // lengths.
    if (!(fadeLength > 0)) {
        s.weight = target;
        s.fading_ = false;
        if (stopAtZero && target <= 0) StopState(s);
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // The rate is weight per second for a full change from 0 to 1. With a length of 0.5 s the rate
    // is 2, so a state at weight 0.4 reaches 0 after 0.2 s.
    s.fadeRate_ = 1.f / fadeLength;
    s.stopWhenFaded_ = stopAtZero && target <= 0;
}

bool Animation::Play(PlayMode mode) { return !clip.empty() && Play(clip, mode); }

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    for (const auto& o : states_)
        if (o.get() != s && o->enabled && (mode == PlayMode::StopAll || o->layer == s->layer)) StopState(*o);
    // A clip that is already enabled goes on from its present time; to restart it, call Stop or
    // Rewind first.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->weight = 1;
    s->fading_ = false;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) return;
    if (!(fadeLength > 0)) {
        Play(name, mode);
        return;
    }
    for (const auto& o : states_)
        if (o.get() != s && o->enabled && (mode == PlayMode::StopAll || o->layer == s->layer))
            FadeTo(*o, 0, fadeLength, true);
    // An enabled clip keeps its time and weight, so one that is fading out turns round smoothly;
    // FadeTo also clears its pending stop.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    FadeTo(*s, 1, fadeLength, false);
}

// A queued clip waits until no state is enabled, so a looping clip holds the queue back until it
// is stopped or faded out.
void Animation::CrossFadeQueued(const std::string& name, float fadeLength, QueueMode queue, PlayMode mode) {
    if (!HasClip(name)) return;
    if (queue == QueueMode::PlayNow || !IsPlaying()) {
        CrossFade(name, fadeLength, mode);
        return;
    }
    queued_.push_back({name, fadeLength, mode});
}

// Leaves the other states alone. Fading to 0 here does not disable the state, so it still counts
// in IsPlaying and holds back the queue.
void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) return;
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    FadeTo(*s, targetWeight, fadeLength, false);
}

void Animation::Stop() {
    SyncStates();
    for (const auto& s : states_) StopState(*s);
    queued_.clear();
}

// Unlike Stop() without a name, this leaves the queue in place.
void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

void Animation::Rewind() {
    SyncStates();
    for (const auto& s : states_) s->time = 0;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::IsPlaying() const {
    SyncStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    SyncStates();
    for (const auto& s : states_)
        if (s->Name() == name) return s->enabled;
    return false;
}

bool Animation::AddEvent(const std::string& clipName, AnimationEvent event) {
    AnimationClip* c = GetClip(clipName);
    return c && c->AddEvent(std::move(event));
}

// Expects states_ to be in step with clips. Layers are handed to the blender from highest to
// lowest, and the stable sort keeps clip order within a layer. The wrapped time is used for the
// pose alone; s->time itself keeps running.
void Animation::BuildPose() {
    blender_.SetRoot(GetTransform());
    std::vector<AnimationState*> active;
    for (const auto& s : states_)
        if (s->enabled && s->weight > 0) active.push_back(s.get());
    std::stable_sort(active.begin(), active.end(),
                     [](const AnimationState* a, const AnimationState* b) { return a->layer > b->layer; });
    blender_.Begin();
    for (size_t i = 0; i < active.size();) {
        int layer = active[i]->layer;
        blender_.BeginLayer();
        for (; i < active.size() && active[i]->layer == layer; ++i) {
            AnimationState* s = active[i];
            float t = WrapClipTime(s->time, s->Length(), EffectiveWrap(*s));
            blender_.Add(s->Clip(), t, s->weight, s->blendMode == AnimationBlendMode::Additive);
        }
        blender_.EndLayer();
    }
    blender_.Apply();
}

// Poses the object from the states as they stand, without advancing time or sending events.
void Animation::Sample() {
    if (!Owner()) return;
    SyncStates();
    BuildPose();
}

void Animation::Step(float dt) {
    if (!Owner()) return;
    SyncStates();
    const auto states = states_;  // handlers may add or remove clips
    std::vector<AnimationState*> finished;
    std::vector<AnimationEvent> fire;
    std::vector<const AnimationEvent*> passes;
    for (const auto& sp : states) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        const double prev = s.time;
        const float step = dt * s.speed;
        s.time += step;
        const WrapMode wrap = EffectiveWrap(s);
        const float len = s.Length();
        bool ended = false;
        // With length 1, a step from 0.95 to 1.05 ends the clip; playing backwards it ends at 0. A
        // step of 0 is left out so that a paused clip resting on its end is not stopped.
        if (wrap == WrapMode::Once && step != 0) ended = step > 0 ? s.time >= len : s.time <= 0;
        if (s.fading_) {
            // Fades run on plain dt, so a clip's speed does not alter how long its fade takes.
            float delta = s.fadeRate_ * dt;
            if (s.weight < s.fadeTarget_)
                s.weight = std::min(s.fadeTarget_, s.weight + delta);
            else
                s.weight = std::max(s.fadeTarget_, s.weight - delta);
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_) ended = true;
            }
        }
        // Uses the weight after fading, so a state that has just reached 0 sends no events for
        // this step.
        if (step != 0 && s.weight > 0) {
            passes.clear();
            CollectEventPasses(s.Clip(), wrap, prev, s.time, passes);
            for (const AnimationEvent* e : passes) fire.push_back(*e);
        }
        if (ended) finished.push_back(&s);
    }
    // The pose comes before the stops, because StopState sets time to 0 and disables the state;
    // the other order would lose the clip's last frame.
    BuildPose();
    for (AnimationState* s : finished) StopState(*s);
    // Checked after the stops so that a clip ending in this step frees the queue at once. The new
    // clip is first posed in the next step.
    if (!queued_.empty() && !IsPlaying()) {
        Queued q = queued_.front();
        queued_.erase(queued_.begin());
        CrossFade(q.name, q.fadeLength, q.mode);
    }
    // Handlers run last, when the playback work is done, and may destroy this component or its
    // object. The events in fire are copies and owner is a local, so the loop can test both before
    // each message without reading members.
    Ref<Component> self(this);
    SceneObject* owner = Owner();
    for (const AnimationEvent& e : fire) {
        if (!self || !owner->IsAlive()) break;
        owner->SendMessage(e.functionName, std::any(e.stringParameter));
    }
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::LateUpdate() { Step(Time::DeltaTime()); }

}  // namespace engine
