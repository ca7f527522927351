/*
 * Blurs the camera picture by shrinking it, filtering the small copy twice and stretching it back.
 * Start switches the effect off where it cannot run; OnRenderImage asks material() for the shared
 * material, which OnDisable drops.
 */
#include "effects/ImageEffect_BlurBox.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"

namespace orvane::indiegame {

namespace {
constexpr int kReduce = 8;
constexpr int kConePasses = 2;
}  // namespace

void ImageEffect_BlurBox::Start() {
    if (!engine::SystemInfo::SupportsImageEffects()) {
        engine::Log::Warning("ImageEffect_BlurBox: the device has no image effects; blur disabled");
        SetEnabled(false);
        return;
    }
    if (!BlurBoxShader || !BlurBoxShader->IsSupported()) {
        engine::Log::Warning("ImageEffect_BlurBox: no supported blur shader; blur disabled");
        SetEnabled(false);
    }
}

void ImageEffect_BlurBox::OnDisable() { BlurBoxMaterial.reset(); }

engine::Material* ImageEffect_BlurBox::material() {
    if (!BlurBoxMaterial && BlurBoxShader) {
        BlurBoxMaterial = engine::Material::Create(BlurBoxShader);
        BlurBoxMaterial->dontSave = true;
    }
    return BlurBoxMaterial.get();
}

void ImageEffect_BlurBox::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (!source) return;
    // A 1280 x 720 picture becomes 160 x 90; a side under 8 pixels gives 0 and takes the plain
    // copy below.
    const int w = source->Width() / kReduce;
    const int h = source->Height() / kReduce;
    // Testing BlurSize first avoids making a material for a blur of zero.
    engine::Material* mat = BlurSize != 0 ? material() : nullptr;
    if (!mat || w < 1 || h < 1) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    engine::RenderTexture* a = engine::RenderTexture::GetTemporary(w, h);
    mat->SetFloat("_Offset", 1.f);
    engine::Graphics::Blit(source, a, mat);
    // The newest picture is in a; each pass draws it into b, returns a and moves on, so at most
    // two temporaries are held. With BlurSize 0.5 the offsets are 0.5 and 1.0.
    for (int i = 0; i < kConePasses; ++i) {
        engine::RenderTexture* b = engine::RenderTexture::GetTemporary(w, h);
        mat->SetFloat("_Offset", 0.5f + static_cast<float>(i) * BlurSize);
        engine::Graphics::Blit(a, b, mat);
        engine::RenderTexture::ReleaseTemporary(a);
        a = b;
    }
    engine::Graphics::Blit(a, destination);
    engine::RenderTexture::ReleaseTemporary(a);
}

}  // namespace orvane::indiegame
