/*
 * Connects LoadAsset for audio clips directly to the engine's own clip loader.
 */
#include "assets/AssetLoader.h"

#include "engine/audio/AudioClip.h"

namespace orvane::indiegame {

AssetTraits<engine::AudioClip>::Handle AssetTraits<engine::AudioClip>::Load(const std::string& path) {
    return engine::AudioClip::Load(path);
}

}  // namespace orvane::indiegame
