/*
 * Keeps one master volume for the whole program; NaN is stored as 0.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {
namespace {
float g_volume = 1;
}

float AudioListener::Volume() { return g_volume; }

void AudioListener::SetVolume(float volume) { g_volume = volume >= 0 ? std::min(volume, 1.f) : 0.f; }

}  // namespace engine
