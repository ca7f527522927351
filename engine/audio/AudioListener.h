#pragma once
// The listener. Playback is 2D, so the listener carries no position: it
// marks the scene's ears (the game adds one when a scene has none) and owns
// the master volume, which applies to every source.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Master volume 0..1 (values outside are clamped); 1 at start-up.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace engine
