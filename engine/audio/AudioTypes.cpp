/*
 * Registers the audio components' fields and converts clip fields between JSON and loaded clips.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& out, const JsonValue& v,
                                                  const FieldReadContext&) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    // Only a value of the wrong type fails the read; null and an empty path both mean no clip.
    if (!v.IsString()) return false;
    const std::string& path = v.AsString();
    if (path.empty()) {
        out.reset();
        return true;
    }
    out = AudioClip::Load(path);
    // An unknown path still counts as read: the field ends up null and the warning is the only
    // sign.
    if (!out) Log::Warning("audio: no sound clip \"" + path + "\"");
    return true;
}

JsonValue FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& in, const FieldWriteContext&) {
    // A null clip becomes JSON null, which Read turns back into a null clip.
    return in ? JsonValue(in->ResourcePath()) : JsonValue();
}

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<AudioSource>("engine.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    r.Register<AudioListener>("engine.AudioListener");
}

}  // namespace engine
