#pragma once
// The output behind the audio system. A voice is one clip playing on a
// device; sources own voices through the audio system. Two devices:
// OpenAL (a sound card) and the null device (no output, playback time on
// the engine's clock). Main thread only (a device may run threads of its
// own behind it).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using VoiceId = uint32_t;  // 0 = no voice

struct VoiceParams {
    float gain = 1;   // 0..1, already multiplied by mute
    float pitch = 1;  // >= 0; 0 freezes the voice where it is
    bool loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    // True when playback time comes from Advance (the null device).
    virtual bool IsNull() const = 0;
    // Starts `clip` at `startTime` seconds; 0 when the device has no voice left.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startTime) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Ends the voice and frees it; the id is dead afterwards.
    virtual void Release(VoiceId voice) = 0;
    // Playing or paused, i.e. not yet at the end of a non-looping clip.
    virtual bool IsActive(VoiceId voice) = 0;
    // Position in the clip, seconds.
    virtual double Time(VoiceId voice) = 0;
    virtual void SetTime(VoiceId voice, double seconds) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Moves playback on by `seconds` of wall time (the null device; real
    // devices play by themselves).
    virtual void Advance(double seconds) {}
    // Once a frame, before Advance: feeds streamed voices their next
    // pieces (OpenAL); cheap, never decodes on the calling thread.
    virtual void Pump() {}
};

// The null device: no output; voices advance by seconds x pitch on Advance.
std::unique_ptr<AudioDevice> CreateNullAudioDevice();
// OpenAL on the default output; nullptr (with an info line) when no sound
// device opens.
std::unique_ptr<AudioDevice> CreateOpenALDevice();

}  // namespace engine
