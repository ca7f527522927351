#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

class OpenALDevice : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context, std::string name)
        : device_(device), context_(context), name_(std::move(name)) {}

    ~OpenALDevice() override {
        for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
        voices_.clear();
        for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Name() const override { return "OpenAL (" + name_ + ")"; }
    bool IsNull() const override { return false; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startTime) override {
        if (!clip || clip->Samples().empty()) return 0;
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedFull_) Log::Warning("audio: OpenAL has no free source; sounds are dropped");
            warnedFull_ = true;
            return 0;
        }
        // 2D playback: the source sits on the listener.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(source, params);
        if (startTime > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(startTime));
        alSourcePlay(source);
        VoiceId id = next_++;
        if (next_ == 0) next_ = 1;
        voices_[id] = Voice{source, std::move(clip)};
        return id;
    }

    void Update(VoiceId id, const VoiceParams& params) override {
        if (auto* v = Find(id)) Apply(v->source, params);
    }
    void SetPaused(VoiceId id, bool paused) override {
        auto* v = Find(id);
        if (!v) return;
        ALint state = State(v->source);
        if (paused && state == AL_PLAYING) alSourcePause(v->source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
    }
    void Release(VoiceId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
    }
    bool IsActive(VoiceId id) override {
        auto* v = Find(id);
        if (!v) return false;
        ALint state = State(v->source);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
    double Time(VoiceId id) override {
        auto* v = Find(id);
        if (!v) return 0;
        ALfloat t = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &t);
        return t;
    }
    void SetTime(VoiceId id, double seconds) override {
        if (auto* v = Find(id))
            alSourcef(v->source, AL_SEC_OFFSET,
                      static_cast<ALfloat>(std::clamp(seconds, 0.0, static_cast<double>(v->clip->Length()))));
    }
    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, std::clamp(gain, 0.f, 1.f)); }

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
        alSourcef(source, AL_PITCH, std::max(0.f, p.pitch));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
    static ALint State(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
    Voice* Find(VoiceId id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
        // A dead clip's buffer is no longer attached to any source (voices
        // hold their clip), so it can go now.
        for (auto b = buffers_.begin(); b != buffers_.end();) {
            if (b->second.clip.expired()) {
                alDeleteBuffers(1, &b->second.buffer);
                b = buffers_.erase(b);
            } else {
                ++b;
            }
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->Samples().data(),
                     static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)), clip->Frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: OpenAL refused the clip \"" + clip->ResourcePath() + "\"");
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, buffer};
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId next_ = 1;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("audio: no sound device could be opened");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Info("audio: the sound device has no usable context");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::make_unique<OpenALDevice>(device, context, name ? name : "default");
}

}  // namespace engine
