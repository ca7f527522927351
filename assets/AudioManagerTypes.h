#pragma once
// Registers the sound pool with the engine's type registry:
// "orvane.indiegame.AudioAssetManager". Call at start-up after
// RegisterAssetsTypes() and engine::RegisterAudioTypes(); calling again is
// harmless.
namespace orvane::indiegame {

void RegisterAudioManagerTypes();

}  // namespace orvane::indiegame
