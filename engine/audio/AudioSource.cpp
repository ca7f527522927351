/*
 * Turns an audio component's fields into voices on the current system's device. Play and
 * PlayOneShot pass CanPlay, register the source with Track, start a voice and then tell the play
 * listeners. From then on the system calls Sync every frame, which pushes the fields to the voices
 * and releases those that ended. The link system_ stays set while voices may be held, and the
 * source must be off the system's list once it is cleared; ReleaseVoices does both together.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// One list for all sources. Ids rise from 1 and are not handed out again after a removal.
struct Listeners {
    std::vector<std::pair<int, AudioSource::PlayListener>> list;
    int next = 1;
};
// Built on first use, so a listener can be added during static initialisation of another file.
Listeners& PlayListeners() {
    static Listeners l;
    return l;
}

}  // namespace

AudioSource::~AudioSource() { ReleaseVoices(); }

int AudioSource::AddPlayListener(PlayListener listener) {
    auto& l = PlayListeners();
    l.list.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void AudioSource::RemovePlayListener(int id) {
    auto& v = PlayListeners().list;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }), v.end());
}

void AudioSource::Notify(const AudioClip& played, bool oneShot) const {
    // A listener removed by another one in this round is still called, and one added now first
    // hears the next event.
    auto copy = PlayListeners().list;  // a listener may remove itself
    PlayEvent e{*this, played, oneShot};
    for (auto& [id, fn] : copy) fn(e);
}

VoiceParams AudioSource::Params(float scale) const {
    VoiceParams p;
    // The product is clamped, not the factors: volume 0.5 with scale 3 gives 1.5, which becomes
    // gain 1.
    p.gain = mute ? 0.f : std::clamp(volume * scale, 0.f, 1.f);
    p.pitch = pitch > 0 ? std::min(pitch, kMaxPitch) : 0.f;  // also catches NaN
    p.loop = loop;
    return p;
}

AudioDevice* AudioSource::Device() const { return system_ ? &system_->Device() : nullptr; }

bool AudioSource::CanPlay(const char* what) {
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("audio: ") + what + " on a disabled sound source (\"" + Name() + "\") is ignored");
        return false;
    }
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) {
        static bool warned = false;
        if (!warned) Log::Warning("audio: no audio system was added to the engine; nothing plays");
        warned = true;
        return false;
    }
    // Voice ids belong to the device that issued them, so they must go back to the old system
    // before the source moves to another.
    if (system_ && system_ != sys) ReleaseVoices();
    return true;
}

// False as soon as `clip` is reassigned, even though the old voice is released only at the next
// Sync.
bool AudioSource::MainValid() const { return main_.id != 0 && playing_ == clip; }

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    AudioSystem* sys = AudioSystem::Current();
    // Only the clip's own voice is replaced; running one-shots go on.
    if (main_.id && system_) system_->Device().Release(main_.id);
    main_ = {};
    sys->Track(this);
    system_ = sys;
    float start = std::clamp(startTime_, 0.f, clip->Length());
    // A start time serves one Play. The next one begins at 0 unless SetTime is called again while
    // stopped.
    startTime_ = 0;
    main_.id = sys->Device().Start(clip, Params(1), start);
    playing_ = main_.id ? clip : nullptr;
    if (paused_) {
        // Play resumes a paused source's one-shots too.
        for (auto& v : oneShots_) sys->Device().SetPaused(v.id, false);
        paused_ = false;
    }
    Notify(*clip, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("audio: PlayOneShot without a clip on \"" + Name() + "\"");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem* sys = AudioSystem::Current();
    sys->Track(this);
    system_ = sys;
    Voice v;
    // Kept with the voice because Sync works out the gain anew each frame from the current volume
    // and this scale.
    v.scale = std::max(0.f, volumeScale);
    VoiceParams p = Params(v.scale);
    p.loop = false;
    v.id = sys->Device().Start(oneShot, p, 0);
    if (v.id) {
        // A one-shot requested during a pause is held at its start until UnPause or Play.
        if (paused_) sys->Device().SetPaused(v.id, true);
        oneShots_.push_back(v);
    }
    Notify(*oneShot, true);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (AudioDevice* d = Device()) {
        if (main_.id) d->SetPaused(main_.id, true);
        for (auto& v : oneShots_) d->SetPaused(v.id, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioDevice* d = Device()) {
        if (main_.id) d->SetPaused(main_.id, false);
        for (auto& v : oneShots_) d->SetPaused(v.id, false);
    }
}

void AudioSource::Stop() {
    ReleaseVoices();
    paused_ = false;
    startTime_ = 0;
}

void AudioSource::ReleaseVoices() {
    if (system_) {
        AudioDevice& d = system_->Device();
        if (main_.id) d.Release(main_.id);
        for (auto& v : oneShots_) d.Release(v.id);
        // This edits the system's list, so the system must loop over a copy when it calls in here.
        system_->Forget(this);
    }
    system_ = nullptr;
    main_ = {};
    playing_.reset();
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    AudioDevice* d = Device();
    if (!d || paused_) return false;
    if (MainValid() && d->IsActive(main_.id)) return true;
    for (auto& v : oneShots_)
        if (d->IsActive(v.id)) return true;
    return false;
}

float AudioSource::Time() const {
    AudioDevice* d = Device();
    if (d && MainValid()) return static_cast<float>(d->Time(main_.id));
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(seconds >= 0)) seconds = 0;
    AudioDevice* d = Device();
    if (d && MainValid()) d->SetTime(main_.id, seconds);
    else startTime_ = clip ? std::min(seconds, clip->Length()) : seconds;
}

bool AudioSource::Sync() {
    AudioDevice* d = Device();
    if (!d) return false;
    // Covers both a clip that was swapped and a voice that reached its end.
    if (main_.id && (!MainValid() || !d->IsActive(main_.id))) {
        d->Release(main_.id);
        main_ = {};
        playing_.reset();
    }
    if (main_.id) d->Update(main_.id, Params(1));
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (!d->IsActive(it->id)) {
            d->Release(it->id);
            it = oneShots_.erase(it);
            continue;
        }
        VoiceParams p = Params(it->scale);
        p.loop = false;
        d->Update(it->id, p);
        ++it;
    }
    if (main_.id || !oneShots_.empty()) return true;
    // A pause does not outlive the last voice. The caller clears system_ when this returns false.
    paused_ = false;
    return false;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
