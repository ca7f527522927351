#pragma once
// The audio engine system: owns the device and steps every source that
// holds a voice. The app adds it at start-up:
//
//   auto audio = headless ? AudioSystem::CreateNull() : AudioSystem::CreateBest();
//   engine.AddSystem(audio.get());
//
// CreateBest opens OpenAL and falls back to the null device when there is
// no sound card. The null device moves each playing voice on by the
// frame's unscaled delta x pitch at the start of every frame, so clips end,
// loop and freeze (pitch 0) as they would with sound, and headless runs
// repeat exactly. Sound follows unscaled time: a time scale of 0 does not
// stop it. One audio system is current at a time (the last one created).
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    // Stops every source and leaves the current engine's system list.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static std::unique_ptr<AudioSystem> CreateNull();
    static std::unique_ptr<AudioSystem> CreateBest();
    static AudioSystem* Current();

    AudioDevice& Device() { return *device_; }
    bool IsNull() const { return device_->IsNull(); }
    std::string DeviceName() const { return device_->Name(); }

    void FrameBegin() override;

private:
    friend class AudioSource;
    void Track(AudioSource* source);
    void Forget(AudioSource* source);

    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> active_;  // sources holding voices
    float appliedMaster_ = -1;
};

}  // namespace engine
