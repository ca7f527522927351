/*
 * Plays sounds on pooled sources and returns each one through a timer or an explicit stop. Play
 * finds the clip in a cache or loads it, pulls a source, sets it up as background music or effect
 * by clip length, and mostly leaves its return to RecycleSource. RecycleSource keeps at most one
 * pending timer per source in timerDict, and Release does the actual return. InitPool has to run
 * before the first Play, since the sources come from it.
 */
#include "assets/AudioAssetManager.h"

#include "assets/AssetLoader.h"
#include "assets/AssetPoolingItem.h"

#include "game/PlayerSettings.h"
#include "game/SaveDataHelper.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::indiegame {

namespace {

// The engine's float tolerance for "about zero" delays.
bool ApproximatelyZero(float t) { return std::fabs(t) < 1e-6f; }

// The slash in the suffix forces a match on the whole last part: "UI/click" matches "click", but
// "UI/doubleclick" does not.
bool EndsWithClip(const std::string& entry, const std::string& name) {
    const std::string suffix = "/" + name;
    return entry.size() >= suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void AudioAssetManager::InitPool(int minCount) {
    AssetPoolingBase<AudioAssetManager>::InitPool(minCount);
    // Timers of the previous sources are cancelled, since they could otherwise fire for objects
    // that the base call has already given up for destruction.
    if (auto* hub = pellum::common::CustomerUpdateMono::Instance())
        for (const auto& [id, handle] : timerDict) hub->CancelTimer(handle);
    timerDict.clear();
    backgroundAs.Reset();
    for (int i = 0; i < minCount; ++i) {
        // All sources share one name and therefore one queue. One source is enough to start with,
        // as PullOutPool copies the last one; with minCount 0 there is no queue and Play refuses.
        engine::SceneObject* go = engine::SceneObject::Create(key_audioSource);
        go->AddComponent<engine::AudioSource>();
        PushInPool(go->AddComponent<AssetPoolingItem>());
    }
}

void AudioAssetManager::Prefetch(const std::string& name) {
    if (!audioClipCache.count(name)) engine::AudioClip::Prefetch(AssetPath() + name);
}

void AudioAssetManager::Play(const std::string& name, bool loop, int time) {
    auto cached = audioClipCache.find(name);
    if (cached == audioClipCache.end()) {
        engine::Log::Warning("audioclip not preloaded :" + name);
        std::shared_ptr<engine::AudioClip> loaded;
        if (AssetLoader* loader = AssetLoader::Instance())
            loaded = loader->LoadAsset<engine::AudioClip>(name, AssetPath());
        // A failed load is cached as null as well, so later requests skip the loader and go
        // straight to the error below.
        cached = audioClipCache.emplace(name, std::move(loaded)).first;
    }
    const std::shared_ptr<engine::AudioClip>& clip = cached->second;
    if (!clip) {
        // Checked before a source is taken, so a missing clip does not keep
        // a pooled source busy for good.
        engine::Log::Error("audioclip is null :" + name);
        return;
    }
    if (!IsPoolingObject(key_audioSource)) {
        engine::Log::Error("AudioAssetManager: no sound sources; call InitPool first");
        return;
    }
    AssetPoolingItem* item = PullOutPool(key_audioSource);
    engine::AudioSource* source = item ? item->Owner()->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        // The pulled object goes back, or it would stay active outside the queue with nothing to
        // release it.
        if (item) PushInPool(item);
        return;
    }
    // Set for one-shots too, because IsPlaying and Stop(name) identify a sound by source->clip.
    source->clip = clip;
    source->loop = loop;

    const float len = clip->Length();
    engine::EventTrace::Emit("sound", name);
    if (len > backgroundLength) {
        // The old music is released before backgroundAs is reassigned, which also cancels its
        // pending timer. The new source was pulled earlier, so it cannot be the one just released.
        if (engine::AudioSource* old = backgroundAs.Get()) RecycleSource(old, 0);
        source->pitch = SaveDataHelper::GetBool("MusicOff", false) ? 0.f : 1.f;
        source->volume = PlayerSettings::Current().musicVolume;
        backgroundAs = source;
        source->Play();
        // A looping track gets no timer and holds its source until it is replaced or stopped.
        if (!loop) RecycleSource(source, len);
        return;
    }
    source->pitch = SaveDataHelper::GetBool("SoundOff", false) ? 0.f : 1.f;
    source->volume = PlayerSettings::Current().effectsVolume;
    if (loop) {
        source->Play();
        // A time of 0 releases the source at once, so a looping effect needs a positive time to be
        // heard.
        RecycleSource(source, static_cast<float>(time));
    } else {
        source->PlayOneShot(clip);
        RecycleSource(source, len);
    }
}

void AudioAssetManager::CheckPlay(const std::string& name, bool loop, int time) {
    // The name stays listed after the sound ends, and is listed even if Play found no clip, so
    // repeated calls do nothing until a Stop clears it.
    if (std::find(checkList.begin(), checkList.end(), name) != checkList.end()) return;
    Play(name, loop, time);
    checkList.push_back(name);
}

std::vector<engine::AudioSource*> AudioAssetManager::ActiveSources() const {
    std::vector<engine::AudioSource*> out;
    // Sources are told apart by their active flag, which PushInPool clears and PullOutPool sets.
    // The result is a separate list, so callers can release sources while looping over it.
    for (engine::Transform* child : GetTransform()->Children()) {
        engine::SceneObject* go = child->Owner();
        if (!go->ActiveSelf()) continue;
        if (auto* source = go->GetComponent<engine::AudioSource>()) out.push_back(source);
    }
    return out;
}

bool AudioAssetManager::IsPlaying(const std::string& name) const {
    for (engine::AudioSource* source : ActiveSources())
        if (source->clip && source->clip->name == name && source->IsPlaying()) return true;
    return false;
}

void AudioAssetManager::Stop() {
    for (engine::AudioSource* source : ActiveSources()) RecycleSource(source, 0);
    checkList.clear();
}

void AudioAssetManager::Stop(const std::string& name) {
    for (engine::AudioSource* source : ActiveSources())
        if (source->clip && source->clip->name == name) {
            RecycleSource(source, 0);
            break;
        }
    // Runs even when no source was playing the clip, so a sound that has already ended can be
    // started through CheckPlay again.
    std::erase_if(checkList, [&](const std::string& e) { return e == name || EndsWithClip(e, name); });
}

bool AudioAssetManager::IsPlayBackground() const {
    engine::AudioSource* bg = backgroundAs.Get();
    return bg && bg->IsPlaying();
}

void AudioAssetManager::SetPauseBackground(bool pause) {
    if (engine::AudioSource* bg = backgroundAs.Get()) bg->pitch = pause ? 0.f : 1.f;
}

void AudioAssetManager::SetScale(float scale, bool excepteBackground) {
    engine::AudioSource* bg = backgroundAs.Get();
    for (engine::AudioSource* source : ActiveSources()) {
        if (excepteBackground && bg && source == bg) continue;
        source->pitch = scale;
    }
}

void AudioAssetManager::ApplyVolumes() {
    const PlayerSettings& s = PlayerSettings::Current();
    engine::AudioSource* bg = backgroundAs.Get();
    // Without background music bg is null and every busy source gets the effects volume.
    for (engine::AudioSource* source : ActiveSources()) source->volume = source == bg ? s.musicVolume : s.effectsVolume;
}

void AudioAssetManager::SetSoundOff(bool off) {
    soundOff = off;
    engine::AudioListener::SetVolume(off ? 0.f : defaultVolume);
}

void AudioAssetManager::RecycleSource(engine::AudioSource* ad, float t) {
    if (!ad || !ad->IsAlive()) return;
    const int id = ad->GetInstanceID();
    auto* hub = pellum::common::CustomerUpdateMono::Instance();
    // The old timer must go first: left running, it would cut off whatever sound the source plays
    // next.
    if (auto it = timerDict.find(id); it != timerDict.end()) {
        if (hub) hub->CancelTimer(it->second);
        timerDict.erase(it);
    }
    if (ApproximatelyZero(t)) {
        Release(ad);
        return;
    }
    if (!hub) return;
    // The timer holds Refs instead of raw pointers, so it does nothing if the pool or the source
    // was destroyed while it waited.
    engine::Ref<AudioAssetManager> self(this);
    engine::Ref<engine::AudioSource> source(ad);
    // Hub timers take float seconds; the largest int ("until stopped") stays
    // far beyond any session.
    const float delay = std::min(t, static_cast<float>(std::numeric_limits<int>::max()));
    timerDict[id] = hub->SetTimer(delay, [self, source] {
        if (self && source) self->Release(source.Get());
    });
}

void AudioAssetManager::Release(engine::AudioSource* ad) {
    ad->Stop();
    // A released source may be handed out again for another sound; it stops
    // being the background then.
    if (backgroundAs.Get() == ad) backgroundAs.Reset();
    PushInPool(ad->Owner()->GetComponent<AssetPoolingItem>());
}

}  // namespace orvane::indiegame
