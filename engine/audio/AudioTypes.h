#pragma once
// Registers the audio components with their fields:
//   engine.AudioSource   clip (resource path), loop, volume, pitch, playOnAwake, mute
//   engine.AudioListener
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodec.h"

namespace engine {

void RegisterAudioTypes();

// A clip field is written as its resource path and read by loading that
// path; copies share the clip. A path that names no clip reads as no clip,
// with a warning.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(std::shared_ptr<AudioClip>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::shared_ptr<AudioClip>& in, const FieldWriteContext&);
    static void Copy(const std::shared_ptr<AudioClip>& src, std::shared_ptr<AudioClip>& dst, const FieldCopyContext&) {
        dst = src;
    }
};

}  // namespace engine
