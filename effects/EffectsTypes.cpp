#include "effects/EffectsTypes.h"

#include "effects/DrawLineEffect.h"
#include "effects/ImageEffect_BlurBox.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderFields.h"

namespace orvane::indiegame {

void RegisterEffectsTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<ImageEffect_BlurBox, engine::ImageEffect>("orvane.indiegame.ImageEffect_BlurBox")
        .Field("BlurBoxShader", &ImageEffect_BlurBox::BlurBoxShader)
        .Field("BlurSize", &ImageEffect_BlurBox::BlurSize);
    r.Register<DrawLineEffect>("orvane.indiegame.DrawLineEffect");
}

}  // namespace orvane::indiegame
