#pragma once
// Registers the visual effect components with the type registry, under
// "orvane.indiegame." + the class name, with every field of their headers:
//   ImageEffect_BlurBox, DrawLineEffect, Art_AlphaControl, Art_BlinkControl,
//   Art_LightControl, Art_LightDelay, Art_LookCamera, Art_ParticleRenderQ,
//   Art_ParticleScaler, Art_RotateSelf, Art_RotateSelf_n, Art_Shadercontrol,
//   Art_SquareEffectSpawn, Art_TransformControl, Art_UVControl,
//   Art_WaterBaseUVControl, Art_UVMove, Art_UVSprite, MirrorScript,
//   FramesPerSecond (and the plain record Art_TransformAxis).
// Call at start-up after the engine's render registrations; calling again
// is harmless.
namespace orvane::indiegame {

void RegisterEffectsTypes();

}  // namespace orvane::indiegame
