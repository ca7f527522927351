/*
 * Steps all sources that hold voices, once per frame, and owns the device they play on. Sources
 * enter the list through Track and leave through Forget, either when they release their voices or
 * when FrameBegin finds none left. The constructor makes the new system current and guarantees a
 * device, so the other methods use it without a null check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = CreateNullAudioDevice();
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // ReleaseVoices calls Forget, which erases from active_; looping over the copy keeps the
    // iteration valid.
    auto sources = active_;
    for (AudioSource* s : sources) s->ReleaseVoices();
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
    // A system created later stays current when an older one is destroyed.
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<AudioSystem> AudioSystem::CreateNull() {
    return std::make_unique<AudioSystem>(CreateNullAudioDevice());
}

std::unique_ptr<AudioSystem> AudioSystem::CreateBest() {
    auto device = CreateOpenALDevice();
    if (!device) {
        Log::Info("audio: playing on the null device (silent)");
        device = CreateNullAudioDevice();
    }
    return std::make_unique<AudioSystem>(std::move(device));
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::Track(AudioSource* source) {
    if (std::find(active_.begin(), active_.end(), source) == active_.end()) active_.push_back(source);
}

void AudioSystem::Forget(AudioSource* source) {
    active_.erase(std::remove(active_.begin(), active_.end(), source), active_.end());
}

void AudioSystem::FrameBegin() {
    float master = AudioListener::Volume();
    // appliedMaster_ starts at -1, outside the gain range, so the first frame sends the volume to
    // the device.
    if (master != appliedMaster_) {
        device_->SetMasterGain(master);
        appliedMaster_ = master;
    }
    // Fields changed last frame apply to the stretch of time just ended;
    // then playback moves on and finished voices are dropped.
    device_->Pump();
    auto sources = active_;
    for (AudioSource* s : sources) s->Sync();
    if (Engine* e = Engine::Current()) device_->Advance(e->TimeData().unscaledDeltaTime);
    sources = active_;
    for (AudioSource* s : sources)
        if (!s->Sync()) {
            s->system_ = nullptr;
            Forget(s);
        }
}

}  // namespace engine
