/*
 * Binds the player's serialized names to its public members; the texture, the listeners and the
 * playback state are left out of the registration.
 */
#include "engine/video/VideoTypes.h"

#include "engine/core/FieldCodec.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() {
    TypeRegistry::Instance()
        .Register<VideoPlayer>("engine.VideoPlayer")
        .Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetWidth", &VideoPlayer::targetWidth)
        .Field("targetHeight", &VideoPlayer::targetHeight);
}

}  // namespace engine
