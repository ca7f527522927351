/*
 * Plays clips through OpenAL in two ways. Short or already decoded clips go whole into one buffer
 * that voices of the same clip share; long ones are streamed, with the decoder thread filling a
 * job's ready queue and Pump moving those pieces into the voice's own OpenAL buffers. OpenAL is
 * called only from the device's methods, never from the decoder thread, and the two sides meet in
 * StreamJob under the decoder's mutex. Pump has to run regularly, since a streamed voice neither
 * starts nor continues without it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Clips read from files and longer than this are streamed: a decoder thread
// reads them a piece at a time a little ahead of playback, so neither the
// whole clip in memory nor its decoding on the main thread is paid.
constexpr float kStreamAboveSeconds = 8.f;
constexpr int kStreamBuffers = 4;
// At 44100 Hz a chunk lasts about 0.19 s, so four queued buffers cover about 0.74 s at pitch 1. A
// longer gap between Pump calls lets the voice run dry, and a higher pitch shortens that time.
constexpr int64_t kChunkFrames = 8192;

// One streamed voice's decoding, shared with the decoder thread.
struct StreamJob {
    std::unique_ptr<AudioClip::Stream> stream;  // the decoder thread's only
    int channels = 1;
    int64_t length = 0;  // frames
    // Guarded by the decoder's mutex:
    struct Chunk {
        int64_t start = 0;  // frame of the clip
        std::vector<int16_t> samples;
    };
    std::deque<Chunk> ready;
    int64_t next = 0;      // frame the next chunk starts at
    int64_t seekTo = -1;   // a seek the decoder has not made yet
    // Raised by every SetTime, so the decoder can tell that a chunk it was reading belongs to the
    // position before the jump.
    uint64_t generation = 0;
    bool loop = false;
    bool ended = false;  // read to the end (not looping), or unreadable
    bool dead = false;   // the voice is gone
};

// The decoder thread: fills every job's queue up to a few chunks ahead.
class Decoder {
public:
    // The join waits for a Seek or Read in progress, so the thread no longer touches the members
    // when they are destroyed.
    ~Decoder() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Add(std::shared_ptr<StreamJob> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // The thread starts with the first job, so a device that never streams has none.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }
    void Wake() { wake_.notify_all(); }
    std::mutex& Mutex() { return mutex_; }

private:
    // Holds the mutex except during Seek and Read, the slow calls, so the main thread is not kept
    // waiting for file work. Each pass does one seek or one chunk for one job and then looks at
    // the list afresh, because jobs may have been added or marked dead meanwhile.
    void Run() {
        std::unique_lock lock(mutex_);
        std::vector<int16_t> buffer;
        while (!quit_) {
            jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->dead; }), jobs_.end());
            StreamJob* work = nullptr;
            // The first job with room wins, so earlier jobs are filled to five waiting chunks
            // before later ones get a turn.
            for (const auto& j : jobs_)
                if (!j->ended && j->ready.size() < kStreamBuffers + 1) {
                    work = j.get();
                    break;
                }
            if (!work) {
                // The timeout matters: Apply and DeleteVoice change jobs without waking the
                // thread, and those changes are picked up within about 20 ms.
                wake_.wait_for(lock, std::chrono::milliseconds(20));
                continue;
            }
            // Held while unlocked: the voice may go meanwhile.
            std::shared_ptr<StreamJob> keep;
            for (const auto& j : jobs_)
                if (j.get() == work) keep = j;
            if (work->seekTo >= 0) {
                const int64_t to = work->seekTo;
                // Taken before unlocking, so a SetTime that arrives during the Seek leaves a new
                // request for the next pass instead of having it overwritten.
                work->seekTo = -1;
                work->next = to;
                lock.unlock();
                const bool ok = work->stream->Seek(to);
                lock.lock();
                if (!ok) work->ended = true;
                continue;
            }
            // Both values are copied under the lock, as SetTime may change the job while Read
            // runs.
            const uint64_t generation = work->generation;
            const int64_t start = work->next;
            lock.unlock();
            buffer.resize(static_cast<size_t>(kChunkFrames) * work->channels);
            const int64_t got = work->stream->Read(buffer.data(), kChunkFrames);
            lock.lock();
            if (generation != work->generation || work->seekTo >= 0) continue;  // a seek came in meanwhile
            if (got > 0) {
                buffer.resize(static_cast<size_t>(got) * work->channels);
                // Stores a copy, which leaves the scratch buffer's memory for the next read.
                work->ready.push_back({start, buffer});
            }
            work->next = start + got;
            // A short read marks the end of the clip. When looping, the pieces from frame 0 simply
            // queue up behind the last one, so there is no gap. The check on start + got ends a
            // stream that yields nothing even from frame 0, which would otherwise seek and read
            // forever.
            if (got < kChunkFrames) {
                // The end: a looping clip starts over, any other is done.
                if (work->loop && start + got > 0) work->seekTo = 0;
                else work->ended = true;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<StreamJob>> jobs_;
    std::thread thread_;
    bool quit_ = false;
};

class OpenALDevice : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context, std::string name)
        : device_(device), context_(context), name_(std::move(name)) {}

    // The order matters: DeleteVoice locks the decoder's mutex, so voices go before the decoder;
    // sources go before the shared buffers, because OpenAL refuses to delete an attached buffer;
    // and the context goes last, once no OpenAL calls remain.
    ~OpenALDevice() override {
        for (auto& [id, v] : voices_) DeleteVoice(v);
        voices_.clear();
        decoder_.reset();
        for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Name() const override { return "OpenAL (" + name_ + ")"; }
    bool IsNull() const override { return false; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startTime) override {
        if (!clip || clip->Frames() <= 0) return 0;
        // A clip of exactly 8 s is still loaded whole, and a long clip that is already decoded
        // plays from memory.
        const bool streamed = !clip->Decoded() && clip->Length() > kStreamAboveSeconds;
        std::unique_ptr<AudioClip::Stream> stream;
        ALuint buffer = 0;
        // The data is secured before a source is generated, so these early returns have no source
        // to give back.
        if (streamed) {
            stream = clip->OpenStream();
            if (!stream) return 0;
        } else {
            if (clip->Samples().empty()) return 0;
            buffer = BufferFor(clip);
            if (!buffer) return 0;
        }
        // Clears any older error, so the check below sees only the result of alGenSources.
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
        Voice v;
        v.source = source;
        v.clip = clip;
        if (streamed) {
            v.job = std::make_shared<StreamJob>();
            v.job->stream = std::move(stream);
            v.job->channels = clip->Channels();
            v.job->length = clip->Frames();
            v.job->loop = params.loop;
            v.free.resize(kStreamBuffers);
            alGenBuffers(kStreamBuffers, v.free.data());
            // The last frame is the limit, so the decoder has something to read: starting a 10 s
            // clip of 44100 Hz at 10 s gives frame 441000, clamped to 440999.
            v.position = std::clamp<int64_t>(static_cast<int64_t>(startTime * clip->Frequency()), 0, clip->Frames() - 1);
            v.job->seekTo = v.position;
            // Comes before Add, while the decoder thread cannot see the job yet.
            Apply(v, params);
            if (!decoder_) decoder_ = std::make_unique<Decoder>();
            decoder_->Add(v.job);
            // Playback begins with the first piece decoded (Pump).
        } else {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            Apply(v, params);
            if (startTime > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(startTime));
            alSourcePlay(source);
        }
        VoiceId id = next_++;
        // 0 is what Start returns on failure, so it must not become an id.
        if (next_ == 0) next_ = 1;
        voices_[id] = std::move(v);
        return id;
    }

    void Update(VoiceId id, const VoiceParams& params) override {
        if (auto* v = Find(id)) Apply(*v, params);
    }
    void SetPaused(VoiceId id, bool paused) override {
        auto* v = Find(id);
        if (!v) return;
        // Remembered apart from the OpenAL state, because a streamed voice may have nothing queued
        // yet; Pump reads this flag before starting it.
        v->paused = paused;
        ALint state = State(v->source);
        if (paused && state == AL_PLAYING) alSourcePause(v->source);
        // Only a paused source is resumed. Playing a stopped one would start a finished sound
        // again.
        if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
    }
    void Release(VoiceId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        DeleteVoice(it->second);
        voices_.erase(it);
    }
    bool IsActive(VoiceId id) override {
        auto* v = Find(id);
        if (!v) return false;
        // The OpenAL state is no guide for a streamed voice, since its source also stops when it
        // runs dry. It is over only when nothing is queued, the decoder has ended and no chunk is
        // waiting.
        if (v->job) {
            if (!v->queued.empty()) return true;
            std::lock_guard lock(decoder_->Mutex());
            return !v->job->ended || !v->job->ready.empty();
        }
        ALint state = State(v->source);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
    double Time(VoiceId id) override {
        auto* v = Find(id);
        if (!v) return 0;
        if (v->job) {
            // Example of the wrap below: in a looping clip of 441000 frames the front piece starts
            // at 434176 and holds 6824 frames. An offset of 7000 gives 441176, which wraps to
            // frame 176, inside the following piece that began at 0.
            int64_t frame = v->position;
            if (!v->queued.empty()) {
                ALint offset = 0;
                alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
                // The offset counts from the first buffer still queued; the
                // pieces after it follow on (round the end when looping).
                frame = (v->queued.front().start + std::max<ALint>(offset, 0)) % std::max<int64_t>(1, v->clip->Frames());
            }
            return static_cast<double>(frame) / v->clip->Frequency();
        }
        ALfloat t = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &t);
        return t;
    }
    void SetTime(VoiceId id, double seconds) override {
        auto* v = Find(id);
        if (!v) return;
        seconds = std::clamp(seconds, 0.0, static_cast<double>(v->clip->Length()));
        if (!v->job) {
            alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
            return;
        }
        // Drop what is queued and have the decoder start again there.
        alSourceStop(v->source);
        // Detaches the whole queue at once, which OpenAL allows only on a stopped source. The
        // buffers are then free to refill.
        alSourcei(v->source, AL_BUFFER, 0);
        for (const Queued& q : v->queued) v->free.push_back(q.buffer);
        v->queued.clear();
        // Time reports this position until the first new piece is queued.
        v->position = std::clamp<int64_t>(static_cast<int64_t>(seconds * v->clip->Frequency()), 0, v->clip->Frames() - 1);
        {
            std::lock_guard lock(decoder_->Mutex());
            v->job->ready.clear();
            v->job->seekTo = v->position;
            // Lets a stream that was already read to its end be decoded again from the new place.
            v->job->ended = false;
            ++v->job->generation;
        }
        decoder_->Wake();
    }
    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, std::clamp(gain, 0.f, 1.f)); }

    void Pump() override {
        if (!decoder_) return;
        bool wake = false;
        for (auto& [id, v] : voices_) {
            if (!v.job) continue;
            // Pieces played through go back to the free list.
            ALint processed = 0;
            alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
            // Played pieces must leave before the voice is started below: a stopped source plays
            // from the head of its queue and would repeat them.
            for (; processed > 0 && !v.queued.empty(); --processed) {
                ALuint b = v.queued.front().buffer;
                alSourceUnqueueBuffers(v.source, 1, &b);
                const Queued& q = v.queued.front();
                v.position = q.start + q.frames;
                // Reaching the end puts the position at 0, for a looping voice and for a finished
                // one.
                if (v.position >= v.clip->Frames()) v.position = 0;
                v.free.push_back(b);
                v.queued.pop_front();
            }
            // Voices with all buffers in use do not take the decoder's lock.
            if (!v.free.empty()) {
                std::lock_guard lock(decoder_->Mutex());
                const ALenum format = v.clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
                while (!v.free.empty() && !v.job->ready.empty()) {
                    StreamJob::Chunk& c = v.job->ready.front();
                    ALuint b = v.free.back();
                    v.free.pop_back();
                    // OpenAL copies the samples, so the chunk can be dropped right after.
                    alBufferData(b, format, c.samples.data(), static_cast<ALsizei>(c.samples.size() * sizeof(int16_t)),
                                 v.clip->Frequency());
                    alSourceQueueBuffers(v.source, 1, &b);
                    v.queued.push_back({b, c.start, static_cast<int64_t>(c.samples.size()) / v.clip->Channels()});
                    v.job->ready.pop_front();
                    wake = true;
                }
            }
            // Starts the voice, or restarts it after it ran dry.
            if (!v.paused && !v.queued.empty() && State(v.source) != AL_PLAYING) alSourcePlay(v.source);
        }
        // Wakes the decoder once for all voices, after the locks are released, because the ready
        // queues now have room.
        if (wake) decoder_->Wake();
    }

private:
    struct Queued {
        ALuint buffer = 0;
        int64_t start = 0, frames = 0;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
        // Streamed voices only:
        std::shared_ptr<StreamJob> job;
        std::vector<ALuint> free;
        std::deque<Queued> queued;
        int64_t position = 0;  // frame where playback stands when nothing is queued
        bool paused = false;
    };
    struct Buffer {
        // Weak, so the cache does not keep a clip in memory.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    void Apply(Voice& v, const VoiceParams& p) {
        alSourcef(v.source, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
        alSourcef(v.source, AL_PITCH, std::max(0.f, p.pitch));
        if (v.job) {
            // The decoder loops a streamed clip; the source plays its queue once.
            alSourcei(v.source, AL_LOOPING, AL_FALSE);
            std::unique_lock<std::mutex> lock;
            // For the first streamed voice there is no decoder yet and the job is still private,
            // so no lock is needed.
            if (decoder_) lock = std::unique_lock(decoder_->Mutex());
            if (v.job->loop != p.loop) {
                v.job->loop = p.loop;
                // Looping was switched on after the decoder had read to the end, so it is sent
                // back to frame 0. The generation stays as it is and the ready chunks are kept, so
                // the rest of the clip plays first.
                if (p.loop && v.job->ended) {
                    v.job->ended = false;
                    v.job->seekTo = 0;
                }
            }
        } else {
            alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        }
    }
    // The source goes first because its buffers cannot be deleted while attached. A voice that is
    // not streamed leaves its buffer in buffers_ for the next Start of that clip.
    void DeleteVoice(Voice& v) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
        if (!v.job) return;
        for (const Queued& q : v.queued) v.free.push_back(q.buffer);
        if (!v.free.empty()) alDeleteBuffers(static_cast<ALsizei>(v.free.size()), v.free.data());
        std::lock_guard lock(decoder_->Mutex());
        // The decoder may be reading this job right now, so it is only marked; Run drops its own
        // reference later.
        v.job->dead = true;
    }
    static ALint State(ALuint source) {
        // The preset value makes a failed query read as stopped.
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
        // Checking for expiry also covers a new clip allocated at a dead one's address, which
        // would otherwise get the old sound.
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
        // An error left by an earlier call would make this clip look refused.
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
    std::unique_ptr<Decoder> decoder_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId next_ = 1;
    bool warnedFull_ = false;
};

}  // namespace

// Returns null when no device or context can be had, after closing whatever was opened, so the
// caller can fall back. On success the new object takes over the device and the context and closes
// both in its destructor.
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
