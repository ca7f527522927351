#pragma once
// Registers the render components with the type registry:
//   engine.Renderer (base), engine.MeshFilter, engine.MeshRenderer,
//   engine.SkinnedMeshRenderer, engine.Camera, engine.ImageEffect (base),
//   engine.Light, engine.SceneRenderSettings, engine.ParticleSystem,
//   engine.ParticleSystemRenderer.
// Their template forms are in Renderer.h, Camera.h, Light.h and
// ParticleSystem.h. Registering twice is harmless.
namespace engine {
void RegisterRenderTypes();
}
