#pragma once
// Decoded sound data. A clip is decoded once, to 16-bit PCM (mono or
// stereo; more channels are mixed down to mono), and shared by every source
// that plays it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The clip at a resource path ("Audio/music/zuriro_ui"), from its .ogg
    // or .wav file. Cached by file, so a second load is free. nullptr when
    // there is no such file (no log line) or it cannot be decoded (error).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // Decodes a sound file; `resourcePath` is what the clip reports as its
    // path (may be empty). nullptr, with an error line, when it fails.
    static std::shared_ptr<AudioClip> FromFile(const std::string& filePath, const std::string& resourcePath);
    // A clip from interleaved samples (tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(const std::string& resourcePath, std::vector<int16_t> samples,
                                             int channels, int frequency);
    static void ClearCache();

    // The last part of the resource path ("zuriro_ui"); what the game compares.
    std::string name;

    const std::string& ResourcePath() const { return resourcePath_; }
    // Seconds.
    float Length() const;
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    int64_t Frames() const;
    const std::vector<int16_t>& Samples() const { return samples_; }

private:
    AudioClip() = default;
    std::string resourcePath_;
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
};

// The part after the last '/'.
std::string ClipNameFromPath(const std::string& resourcePath);

}  // namespace engine
