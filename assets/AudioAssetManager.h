#pragma once
// All sound goes through this pool of sound sources. Play(name, loop, time)
// plays the clip "Audio/" + name on a free pooled source and returns the
// source to the pool when the clip is over. Main thread only.
//
// - A clip longer than backgroundLength (15 s, strictly) is the background
//   music: there is one at a time, a new one replaces the old at once. Its
//   pitch is 0 while the save store's "MusicOff" is set, else 1.
// - Anything else is a sound effect, at pitch 0 while "SoundOff" is set.
//   A looping effect is released after `time` game seconds; a one-shot
//   effect after its length.
// Volumes: the background music plays at the player's music volume, every
// effect at the effects volume (PlayerSettings), read when a sound starts
// and applied to the sounds playing by ApplyVolumes. The switches above
// still silence at any volume.
// The switches are read when a sound starts; pitch 0 keeps a sound playing,
// silent and frozen. Release timers run on the update hub in game time, so
// they wait while the time scale is 0.
//
// Each play that reaches a source emits the trace event ("sound", name).
// Clip names are matched by IsPlaying and Stop(name) against the clip's own
// name (the last part of its path, "tuixiangzi").
#include "assets/AssetPoolingBase.h"

#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace orvane::indiegame {

class AudioAssetManager : public AssetPoolingBase<AudioAssetManager> {
public:
    static constexpr const char* key_audioSource = "_AudioSource";

    float defaultVolume = 1;
    float backgroundLength = 15;

    std::string AssetPath() const override { return "Audio/"; }
    // Empties the pool, then pools minCount sources.
    void InitPool(int minCount) override;

    // `time`: lifetime in game seconds of a looping effect; ignored otherwise.
    // A clip that does not exist logs "audioclip not preloaded :<name>" on the
    // first request and "audioclip is null :<name>" on every request.
    void Play(const std::string& name, bool loop, int time);
    // Hands reading the clip `name` (a sound name as Play takes it) to the
    // background thread, for a Play that comes soon; nothing when loaded.
    void Prefetch(const std::string& name);
    // Play, unless `name` was started through CheckPlay and not cleared since
    // (by Stop() or Stop of its clip name).
    void CheckPlay(const std::string& name, bool loop, int time);
    bool IsPlaying(const std::string& name) const;
    // Releases every busy source at once and forgets every CheckPlay name.
    void Stop();
    // Releases the first busy source playing the clip `name` and forgets the
    // CheckPlay names that are `name` or end in "/" + name.
    void Stop(const std::string& name);

    bool IsPlayBackground() const;
    // Pitch 0 (true) or 1 (false) on the background source, if any.
    void SetPauseBackground(bool pause);
    // Pitch of every busy source; the background keeps its own when
    // excepteBackground is set.
    void SetScale(float scale, bool excepteBackground);

    // The player's music and effects volumes onto every busy source.
    void ApplyVolumes();

    bool SoundOff() const { return soundOff; }
    // Master listener volume 0 when true, defaultVolume when false.
    void SetSoundOff(bool off);

    // Releases `ad` after t game seconds (at once for t about 0), replacing
    // any release already pending for it.
    void RecycleSource(engine::AudioSource* ad, float t);

    engine::AudioSource* BackgroundSource() const { return backgroundAs.Get(); }
    const std::vector<std::string>& CheckList() const { return checkList; }

private:
    // Busy sources: the active sources under the pool, in hierarchy order.
    std::vector<engine::AudioSource*> ActiveSources() const;
    void Release(engine::AudioSource* ad);

    bool soundOff = false;
    engine::Ref<engine::AudioSource> backgroundAs;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClipCache;
    std::vector<std::string> checkList;
    std::map<int, engine::RoutineHandle> timerDict;
};

}  // namespace orvane::indiegame
