#pragma once
// A sound source: plays its clip (and one-shots) in 2D on the audio
// system's device. Fields are read by the audio system once a frame, so a
// change of volume, pitch, mute or loop is heard from the next frame on.
//
// Pitch scales playback speed; pitch 0 keeps the source playing but silent
// and frozen where it is (negative pitch counts as 0). Disabling the source
// or deactivating its object stops it; enabling it again with playOnAwake
// plays its clip from the start. Giving a playing source another clip
// stops it. One-shots play alongside the clip, follow the source's pitch,
// volume, mute, pause and Stop, and count as "playing".
//
// Play requests are observable: every Play / PlayOneShot that starts a
// sound calls the play listeners with the source and the clip, whose
// ResourcePath() is the path it was loaded by ("Audio/music/zuriro_ui").
// The game turns that into its own trace line. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Template/JSON field "clip": the clip's resource path.
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;   // 0..1
    float pitch = 1;    // 0..kMaxPitch
    bool playOnAwake = false;
    bool mute = false;

    static constexpr float kMaxPitch = 8;

    // Plays `clip` from the start (or from the time set while stopped).
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    // Plays `oneShot` once at volume x volumeScale without changing `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // Playing and not paused: the clip or a one-shot has not reached its end.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Position of the clip, seconds.
    float Time() const;
    void SetTime(float seconds);

    struct PlayEvent {
        const AudioSource& source;
        const AudioClip& clip;
        bool oneShot;
    };
    using PlayListener = std::function<void(const PlayEvent&)>;
    static int AddPlayListener(PlayListener listener);
    static void RemovePlayListener(int id);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        float scale = 1;
    };
    VoiceParams Params(float scale) const;
    AudioDevice* Device() const;
    bool CanPlay(const char* what);
    void Notify(const AudioClip& played, bool oneShot) const;
    // Audio system step: pushes the fields to the voices and drops voices
    // that reached their end. False when no voice is left.
    bool Sync();
    void ReleaseVoices();
    bool MainValid() const;

    AudioSystem* system_ = nullptr;  // while it holds voices
    Voice main_;
    std::shared_ptr<AudioClip> playing_;  // the clip main_ plays
    std::vector<Voice> oneShots_;
    float startTime_ = 0;
    bool paused_ = false;
};

}  // namespace engine
