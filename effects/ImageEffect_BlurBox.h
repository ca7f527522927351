#pragma once
// ImageEffect_BlurBox: the soft box blur of the main camera, switched on by
// the pause and defeat screens (through RuntimeGlobalValue_C::BlurBox and
// the registered field "BlurSize") while they show.
//
// Start: takes BlurBoxShader (a shader name in templates, usually
// "Hidden/BlurBox") and disables itself when the device has no image
// effects or the shader is missing or unsupported.
// After the camera draws, when enabled: with BlurSize 0 (or no shader, or a
// picture smaller than 8 pixels) the picture is copied unchanged; otherwise
// it is reduced to width/8 x height/8 (integer division) with four taps at
// (+-1, +-1) source texels, filtered twice with four taps at
// +-(0.5 + i x BlurSize) for pass i = 0, 1, and stretched back.
// Disabling destroys the material at once; the next blurred frame makes a
// fresh one. Main thread only.
//
// Template form:
//   {"type": "orvane.indiegame.ImageEffect_BlurBox", "BlurBoxShader": "Hidden/BlurBox",
//    "BlurSize": 0.5, "enabled": false}
#include "engine/render/Camera.h"

#include <memory>

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace orvane::indiegame {

class ImageEffect_BlurBox : public engine::ImageEffect {
public:
    std::shared_ptr<engine::Shader> BlurBoxShader;
    // Made from BlurBoxShader on first use; kept out of saving.
    std::shared_ptr<engine::Material> BlurBoxMaterial;
    float BlurSize = 0.5f;

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    // The material, made on first call; nullptr without a shader.
    engine::Material* material();
};

}  // namespace orvane::indiegame
