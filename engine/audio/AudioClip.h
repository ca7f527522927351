#pragma once
// Sound data. Loading a clip from a file reads only its header (length,
// channels, rate); the samples are decoded on the first Samples() call, to
// 16-bit PCM (mono or stereo; more channels are mixed down to mono), once,
// and shared by every source that plays it. A device that never plays
// samples (the null device) never decodes. Long clips can instead be read
// piece by piece through OpenStream(), which any thread may use on its own
// stream. Prefetch hands the header read to the background thread
// (engine/core/WorkQueue.h). Everything else: main thread only.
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
    // Hands reading the header of the clip at `resourcePath` to the
    // background thread (opening an Ogg file sets up its whole decoder: a
    // millisecond or more), for a Load that will come soon; that Load takes
    // the result (or reads the header itself if the worker has not begun)
    // and logs what it would have logged. Nothing for a clip cached,
    // missing or already on its way.
    static void Prefetch(const std::string& resourcePath);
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
    // The whole clip, interleaved; decoded on the first call (empty when the
    // file can no longer be read: an error line).
    const std::vector<int16_t>& Samples() const;
    bool Decoded() const { return decoded_; }

    // Reads the clip's file from its start in pieces (already decoded or
    // made clips read from memory). Each stream is used by one thread.
    class Stream {
    public:
        virtual ~Stream() = default;
        // Up to `frames` frames into `out` (Channels() samples each); 0 at
        // the end or on an error.
        virtual int64_t Read(int16_t* out, int64_t frames) = 0;
        virtual bool Seek(int64_t frame) = 0;
    };
    // nullptr (error line) when the file cannot be opened any more.
    std::unique_ptr<Stream> OpenStream() const;

    // A file's header as read (what it says, or why it could not be read).
    struct Header;

private:
    AudioClip() = default;
    // nullptr with an error line when the header says why.
    static std::shared_ptr<AudioClip> FromHeader(const Header& h, const std::string& filePath,
                                                 const std::string& resourcePath);
    void Decode() const;
    std::string resourcePath_;
    std::string filePath_;  // empty: made from samples
    int64_t headerFrames_ = 0;
    mutable std::vector<int16_t> samples_;
    mutable bool decoded_ = true;
    int channels_ = 1;
    int frequency_ = 44100;
};

// The part after the last '/'.
std::string ClipNameFromPath(const std::string& resourcePath);

}  // namespace engine
