/*
 * Simulates playback without sound: each voice is a clock over its clip's length that Advance
 * moves on. Start creates the entry, Advance loops or finishes it, and it stays in the map until
 * Release, so a finished voice can still be queried.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

class NullAudioDevice : public AudioDevice {
public:
    std::string Name() const override { return "null"; }
    bool IsNull() const override { return true; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startTime) override {
        Voice v;
        v.length = clip ? clip->Length() : 0;
        v.params = params;
        v.time = std::clamp(startTime, 0.0, v.length);
        // A voice without length is finished from the start, so Advance never divides by a zero
        // length when looping.
        v.finished = v.length <= 0;
        VoiceId id = next_++;
        // 0 stands for "no voice" in the callers, so the counter skips it when it wraps.
        if (next_ == 0) next_ = 1;
        voices_[id] = v;
        return id;
    }
    void Update(VoiceId id, const VoiceParams& params) override {
        if (auto* v = Find(id)) v->params = params;
    }
    void SetPaused(VoiceId id, bool paused) override {
        if (auto* v = Find(id)) v->paused = paused;
    }
    void Release(VoiceId id) override { voices_.erase(id); }
    bool IsActive(VoiceId id) override {
        auto* v = Find(id);
        return v && !v->finished;
    }
    double Time(VoiceId id) override {
        auto* v = Find(id);
        return v ? v->time : 0;
    }
    void SetTime(VoiceId id, double seconds) override {
        if (auto* v = Find(id)) v->time = std::clamp(seconds, 0.0, v->length);
    }
    void SetMasterGain(float) override {}

    void Advance(double seconds) override {
        for (auto& [id, v] : voices_) {
            if (v.finished || v.paused) continue;
            v.time += seconds * v.params.pitch;
            if (v.time < v.length) continue;
            if (v.params.loop) {
                // Keeps the overshoot: a 3 s clip at 2.5 s, moved 1 s at pitch 2, reaches 4.5 and
                // continues at 1.5.
                v.time = std::fmod(v.time, v.length);
            } else {
                v.time = 0;
                // Later Advance calls skip the voice, and SetTime does not revive it.
                v.finished = true;
            }
        }
    }

private:
    struct Voice {
        double length = 0, time = 0;
        VoiceParams params;
        bool paused = false, finished = false;
    };
    Voice* Find(VoiceId id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace engine
