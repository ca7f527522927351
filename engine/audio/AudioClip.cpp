/*
 * Turns sound files or ready-made samples into clips, whose samples are fetched whole through
 * Samples() or in pieces through OpenStream(). Load resolves a resource path, looks in the cache,
 * then takes a prefetched header or reads one itself, and FromHeader builds an undecoded clip from
 * it. Header errors travel inside the Header, so the worker thread never logs; FromHeader logs
 * them on the loading thread. The cache and the table of headers in flight have no lock and share
 * the same keys.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/WorkQueue.h"
#include "engine/resources/Resources.h"

#include <sndfile.h>

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Twenty minutes of 48 kHz audio: anything longer is not a game sound and
// would only exhaust memory.
constexpr int64_t kMaxFrames = 48000LL * 60 * 20;

// Holds a strong reference to each clip, so a loaded clip stays in memory until ClearCache even
// when nothing plays it.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::string ClipNameFromPath(const std::string& resourcePath) {
    size_t slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

// Divides in double and narrows last, so long clips keep their precision: 66150 frames at 44100 Hz
// give 1.5 s.
float AudioClip::Length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(Frames()) / frequency_) : 0.f;
}

// Until decoding this is the header's count, afterwards the count really read. It can therefore
// shrink, and drops to 0 when decoding fails; Length() follows it.
int64_t AudioClip::Frames() const {
    if (!decoded_) return headerFrames_;
    return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& resourcePath, std::vector<int16_t> samples,
                                             int channels, int frequency) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->resourcePath_ = resourcePath;
    clip->name = ClipNameFromPath(resourcePath);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->frequency_ = std::max(1, frequency);
    clip->samples_ = std::move(samples);
    // Drops a trailing partial frame, so the size is a multiple of the channel count: 7 stereo
    // samples become 6.
    clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % clip->channels_);
    return clip;
}

namespace {

// Opens a sound file and checks that its format is one the game can play;
// nullptr and why otherwise. Writes no log, so any thread may call it.
SNDFILE* OpenSound(const std::string& filePath, SF_INFO& info, std::string& error) {
    // libsndfile wants the format field zeroed before opening a file for reading.
    info = SF_INFO{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, a null argument makes libsndfile report why the last open failed.
        error = "audio: cannot decode \"" + filePath + "\": " + sf_strerror(nullptr);
        return nullptr;
    }
    // Decode sizes its buffer from these numbers, so they are bounded before anything is
    // allocated. The cap counts frames, not time: 57,600,000 frames are 20 minutes at 48 kHz but
    // 10 at 96 kHz.
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000 ||
        info.frames < 0 || info.frames > kMaxFrames) {
        error = "audio: \"" + filePath + "\" has an unusable format (" + std::to_string(info.channels) +
                " channels, " + std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) + " frames)";
        sf_close(file);
        return nullptr;
    }
    return file;
}

// The same with an error line.
SNDFILE* OpenChecked(const std::string& filePath, SF_INFO& info) {
    std::string error;
    SNDFILE* file = OpenSound(filePath, info, error);
    if (!file) Log::Error(error);
    return file;
}

}  // namespace

struct AudioClip::Header {
    SF_INFO info{};
    std::string error;  // empty: read
};

namespace {

using Header = AudioClip::Header;

// A file's header, read on whichever thread.
Header ReadHeader(const std::string& filePath) {
    Header h;
    if (SNDFILE* file = OpenSound(filePath, h.info, h.error)) sf_close(file);
    return h;
}

// Headers handed to the work queue (Prefetch), by cache key.
using HeaderTask = WorkQueue::Task<Header>;
std::unordered_map<std::string, std::shared_ptr<HeaderTask>>& InFlight() {
    static std::unordered_map<std::string, std::shared_ptr<HeaderTask>> f;
    return f;
}

// Frames of `channels` samples read from `file` into `out`, mixed down to
// mono when there are more than two channels (`scratch` holds the raw ones).
int64_t ReadFrames(SNDFILE* file, int channels, int16_t* out, int64_t frames, std::vector<int16_t>& scratch) {
    if (channels <= 2) {
        sf_count_t got = sf_readf_short(file, out, frames);
        return got < 0 ? 0 : got;
    }
    scratch.resize(static_cast<size_t>(frames) * channels);
    sf_count_t got = sf_readf_short(file, scratch.data(), frames);
    if (got < 0) got = 0;
    for (sf_count_t f = 0; f < got; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += scratch[static_cast<size_t>(f) * channels + c];
        // The average of 16-bit values fits 16 bits again, and the int sum has ample room for 8
        // channels. Six channels adding up to 600 give 100.
        out[f] = static_cast<int16_t>(sum / channels);
    }
    return got;
}

class FileStream final : public AudioClip::Stream {
public:
    // Takes over the open file and closes it on destruction. `channels` is the file's own count,
    // not the clip's, so ReadFrames knows when to mix down.
    FileStream(SNDFILE* file, int channels) : file_(file), channels_(channels) {}
    ~FileStream() override { sf_close(file_); }
    int64_t Read(int16_t* out, int64_t frames) override { return ReadFrames(file_, channels_, out, frames, scratch_); }
    bool Seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }

private:
    SNDFILE* file_;
    int channels_;
    std::vector<int16_t> scratch_;
};

class MemoryStream final : public AudioClip::Stream {
public:
    MemoryStream(const std::vector<int16_t>& samples, int channels) : samples_(samples), channels_(channels) {}
    int64_t Read(int16_t* out, int64_t frames) override {
        const int64_t total = static_cast<int64_t>(samples_.size()) / channels_;
        // Near the end only the rest is copied: with 1000 frames in all and 900 read, a request
        // for 256 returns 100 and the next one 0.
        const int64_t n = std::clamp<int64_t>(total - at_, 0, frames);
        std::copy_n(samples_.begin() + at_ * channels_, n * channels_, out);
        at_ += n;
        return n;
    }
    bool Seek(int64_t frame) override {
        at_ = std::clamp<int64_t>(frame, 0, static_cast<int64_t>(samples_.size()) / channels_);
        return true;
    }

private:
    const std::vector<int16_t>& samples_;  // the clip's; the stream's owner keeps the clip
    int channels_;
    int64_t at_ = 0;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& filePath, const std::string& resourcePath) {
    return FromHeader(ReadHeader(filePath), filePath, resourcePath);
}

std::shared_ptr<AudioClip> AudioClip::FromHeader(const Header& h, const std::string& filePath,
                                                 const std::string& resourcePath) {
    if (!h.error.empty()) {
        Log::Error(h.error);
        return nullptr;
    }
    const SF_INFO& info = h.info;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->resourcePath_ = resourcePath;
    clip->name = ClipNameFromPath(resourcePath);
    clip->filePath_ = filePath;
    clip->channels_ = info.channels > 2 ? 1 : info.channels;  // OpenAL takes mono or stereo only
    clip->frequency_ = info.samplerate;
    clip->headerFrames_ = info.frames;
    // The flag starts out true, which suits Create; clearing it here is what makes Samples()
    // decode later.
    clip->decoded_ = false;
    return clip;
}

void AudioClip::Decode() const {
    // Set before the file is opened, so a failure is logged once and not retried on each Samples()
    // call; the clip then stays empty.
    decoded_ = true;
    SF_INFO info{};
    SNDFILE* file = OpenChecked(filePath_, info);
    if (!file) return;
    std::vector<int16_t> out(static_cast<size_t>(info.frames) * channels_), scratch;
    const int64_t got = out.empty() ? 0 : ReadFrames(file, info.channels, out.data(), info.frames, scratch);
    sf_close(file);
    // Cuts the buffer to what was really read, in case the file holds fewer frames than its header
    // says.
    out.resize(static_cast<size_t>(got) * channels_);
    samples_ = std::move(out);
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!decoded_) Decode();
    return samples_;
}

std::unique_ptr<AudioClip::Stream> AudioClip::OpenStream() const {
    // This stream refers to the clip's own samples, so the clip must outlive it. After a failed
    // decode it is an empty stream, not nullptr.
    if (decoded_) return std::make_unique<MemoryStream>(samples_, channels_);
    SF_INFO info{};
    SNDFILE* file = OpenChecked(filePath_, info);
    if (!file) return nullptr;
    return std::make_unique<FileStream>(file, info.channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::ResolveFile(resourcePath, {".ogg", ".wav"});
    if (!file) return nullptr;
    auto& cache = Cache();
    // The resource path is part of the key because a clip reports it: one file reached through two
    // paths gives two clips.
    std::string key = *file + "|" + resourcePath;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto f = InFlight().find(key); f != InFlight().end()) {
        // Read by the worker, or by this thread now if it has not begun.
        std::shared_ptr<HeaderTask> task = std::move(f->second);
        InFlight().erase(f);
        // The entry has already left the table, so a prefetched result is used once, whether it
        // succeeded or not.
        const Header h = WorkQueue::Shared().Take(*task);
        clip = FromHeader(h, *file, resourcePath);
    } else {
        clip = FromFile(*file, resourcePath);
    }
    // Failures are not cached, so a later Load tries the file again.
    if (clip) cache[key] = clip;
    return clip;
}

void AudioClip::Prefetch(const std::string& resourcePath) {
    auto file = Resources::ResolveFile(resourcePath, {".ogg", ".wav"});
    if (!file) return;
    std::string key = *file + "|" + resourcePath;
    if (Cache().count(key) || InFlight().count(key)) return;
    // Captured by value, since the task may run after this call has returned.
    const std::string path = *file;
    InFlight().emplace(key, WorkQueue::Shared().Post<Header>([path] { return ReadHeader(path); }));
}

// Clips still held elsewhere live on; a later Load of the same path makes a new one.
void AudioClip::ClearCache() {
    for (auto& [key, task] : InFlight()) WorkQueue::Shared().Drop(*task);
    InFlight().clear();
    Cache().clear();
}

}  // namespace engine
