#pragma once
// Registers the asset subsystem's component classes with the engine's type
// registry: "orvane.indiegame.AssetLoader", "orvane.indiegame.AssetPoolingItem",
// "orvane.indiegame.EffectAssetManager", "orvane.indiegame.PlayerAssetManager".
// Call at start-up, after pellum::common::RegisterFrameworkTypes();
// calling again is harmless.
namespace orvane::indiegame {

void RegisterAssetsTypes();

}  // namespace orvane::indiegame
