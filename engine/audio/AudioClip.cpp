#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <sndfile.h>

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Twenty minutes of 48 kHz audio: anything longer is not a game sound and
// would only exhaust memory.
constexpr int64_t kMaxFrames = 48000LL * 60 * 20;

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::string ClipNameFromPath(const std::string& resourcePath) {
    size_t slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

float AudioClip::Length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(Frames()) / frequency_) : 0.f;
}

int64_t AudioClip::Frames() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& resourcePath, std::vector<int16_t> samples,
                                             int channels, int frequency) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->resourcePath_ = resourcePath;
    clip->name = ClipNameFromPath(resourcePath);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->frequency_ = std::max(1, frequency);
    clip->samples_ = std::move(samples);
    clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % clip->channels_);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& filePath, const std::string& resourcePath) {
    SF_INFO info{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Error("audio: cannot decode \"" + filePath + "\": " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000 ||
        info.frames < 0 || info.frames > kMaxFrames) {
        Log::Error("audio: \"" + filePath + "\" has an unusable format (" + std::to_string(info.channels) +
                   " channels, " + std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) + " frames)");
        sf_close(file);
        return nullptr;
    }
    std::vector<int16_t> raw(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = raw.empty() ? 0 : sf_readf_short(file, raw.data(), info.frames);
    sf_close(file);
    if (got < 0) got = 0;
    raw.resize(static_cast<size_t>(got) * info.channels);

    int outChannels = info.channels;
    if (info.channels > 2) {
        // OpenAL takes mono or stereo only; the game plays everything as 2D.
        std::vector<int16_t> mono(static_cast<size_t>(got));
        for (sf_count_t f = 0; f < got; ++f) {
            int sum = 0;
            for (int c = 0; c < info.channels; ++c) sum += raw[static_cast<size_t>(f) * info.channels + c];
            mono[static_cast<size_t>(f)] = static_cast<int16_t>(sum / info.channels);
        }
        raw = std::move(mono);
        outChannels = 1;
    }
    return Create(resourcePath, std::move(raw), outChannels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::ResolveFile(resourcePath, {".ogg", ".wav"});
    if (!file) return nullptr;
    auto& cache = Cache();
    std::string key = *file + "|" + resourcePath;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto clip = FromFile(*file, resourcePath);
    if (clip) cache[key] = clip;
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
