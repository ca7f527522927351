/*
 * Registers the sound pool's class with its two tunable fields, volume and background threshold;
 * its private state, such as timers and cached clips, is not listed.
 */
#include "assets/AudioManagerTypes.h"

#include "assets/AudioAssetManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterAudioManagerTypes() {
    engine::TypeRegistry::Instance()
        .Register<AudioAssetManager>("orvane.indiegame.AudioAssetManager")
        .Field("defaultVolume", &AudioAssetManager::defaultVolume)
        .Field("backgroundLength", &AudioAssetManager::backgroundLength);
}

}  // namespace orvane::indiegame
