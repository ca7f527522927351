#pragma once
// Registers the visual effect components with the type registry:
//   orvane.indiegame.ImageEffect_BlurBox  (BlurBoxShader, BlurSize)
//   orvane.indiegame.DrawLineEffect       (no template fields)
// Call at start-up after the engine's render registrations; calling again
// is harmless.
namespace orvane::indiegame {

void RegisterEffectsTypes();

}  // namespace orvane::indiegame
