#pragma once
// Registers engine.VideoPlayer with its fields: url, playOnAwake,
// isLooping, targetWidth, targetHeight.
namespace engine {
void RegisterVideoTypes();
}
