/*
 * Binds the effect classes to the type names and field names that templates use.
 * RegisterEffectsTypes fetches the shared registry and runs one chain of calls per type, handing
 * the long UV control list to a helper. Each chain starts with the type name and adds its fields
 * by member pointer, so what is listed here decides which members can be set by name.
 */
#include "effects/EffectsTypes.h"

#include "effects/Art_BlinkControl.h"
#include "effects/Art_Lights.h"
#include "effects/Art_MaterialControls.h"
#include "effects/Art_Motion.h"
#include "effects/Art_Particles.h"
#include "effects/Art_Settings.h"
#include "effects/Art_UVControl.h"
#include "effects/Art_UVSprite.h"
#include "effects/DrawLineEffect.h"
#include "effects/ImageEffect_BlurBox.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderFields.h"

namespace orvane::indiegame {

namespace {

// The member's own spelling becomes the field name, so QR_FIELD(Art_UVSprite, Row) expands to
// .Field("Row", &Art_UVSprite::Row). Renaming a member therefore also renames its key, and
// templates that use the old key must change with it. The leading dot continues the Register call
// before it, which is why a chain has one semicolon, after its last field.
#define QR_FIELD(cls, name) .Field(#name, &cls::name)

// Kept apart because of its length; the alias C shortens the entries without affecting the keys,
// since the macro turns only the member name into text. The current tiling and offset values are
// listed beside the wanted ones, as both can be given a starting value.
void RegisterUVControl(engine::TypeRegistry& r) {
    using C = Art_UVControl;
    r.Register<Art_UVControl>("orvane.indiegame.Art_UVControl")
        QR_FIELD(C, xOffsetSpeed) QR_FIELD(C, yOffsetSpeed) QR_FIELD(C, xOffsetSpeed_Texture0)
        QR_FIELD(C, yOffsetSpeed_Texture0) QR_FIELD(C, xTilingSpeed) QR_FIELD(C, ytilingSpeed)
        QR_FIELD(C, tilingX) QR_FIELD(C, tilingY) QR_FIELD(C, tilingX_Texture0) QR_FIELD(C, tilingY_Texture0)
        QR_FIELD(C, offsetX) QR_FIELD(C, offsetY) QR_FIELD(C, curTilingX) QR_FIELD(C, curTilingY)
        QR_FIELD(C, curOffsetX) QR_FIELD(C, curOffsetY)
        QR_FIELD(C, NormalMap_xOffsetSpeed) QR_FIELD(C, NormalMap_yOffsetSpeed)
        QR_FIELD(C, NormalMap_xOffsetSpeed_Texture0) QR_FIELD(C, NormalMap_yOffsetSpeed_Texture0)
        QR_FIELD(C, NormalMap_xTilingSpeed) QR_FIELD(C, NormalMap_ytilingSpeed)
        QR_FIELD(C, NormalMap_tilingX) QR_FIELD(C, NormalMap_tilingY)
        QR_FIELD(C, NormalMap_tilingX_Texture0) QR_FIELD(C, NormalMap_tilingY_Texture0)
        QR_FIELD(C, NormalMap_offsetX) QR_FIELD(C, NormalMap_offsetY)
        QR_FIELD(C, NormalMap_curTilingX) QR_FIELD(C, NormalMap_curTilingY)
        QR_FIELD(C, NormalMap_curOffsetX) QR_FIELD(C, NormalMap_curOffsetY)
        QR_FIELD(C, startTime) QR_FIELD(C, passTime);
    // Names Art_UVControl as the base and lists no fields, because the derived class declares none
    // of its own. A member added to the base belongs in the chain above, not here.
    r.Register<Art_WaterBaseUVControl, Art_UVControl>("orvane.indiegame.Art_WaterBaseUVControl");
}

}  // namespace

void RegisterEffectsTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // The base type is given because this class derives from engine::ImageEffect and not directly
    // from Component. BlurBoxMaterial is left out: it is built from BlurBoxShader on demand and
    // dropped on disable, so it is not a setting.
    r.Register<ImageEffect_BlurBox, engine::ImageEffect>("orvane.indiegame.ImageEffect_BlurBox")
        .Field("BlurBoxShader", &ImageEffect_BlurBox::BlurBoxShader)
        .Field("BlurSize", &ImageEffect_BlurBox::BlurSize);
    // Has no fields to set: its points, indexes, surface list, material and counter are all filled
    // at run time, and the radius and interval come from GameSetting.
    r.Register<DrawLineEffect>("orvane.indiegame.DrawLineEffect");

    // The keys follow the members letter for letter, including MixAlpha and MixAlphaSpeed, so
    // tidying a spelling in the class changes the key as well.
    r.Register<Art_AlphaControl>("orvane.indiegame.Art_AlphaControl")
        QR_FIELD(Art_AlphaControl, MaxAlphaSpeed) QR_FIELD(Art_AlphaControl, MixAlphaSpeed)
        QR_FIELD(Art_AlphaControl, AlphaTimeSpeed) QR_FIELD(Art_AlphaControl, m_AlphaSpeed)
        QR_FIELD(Art_AlphaControl, MaxAlpha) QR_FIELD(Art_AlphaControl, MixAlpha);
    r.Register<Art_Shadercontrol>("orvane.indiegame.Art_Shadercontrol")
        QR_FIELD(Art_Shadercontrol, m_alpha) QR_FIELD(Art_Shadercontrol, m_waitsecond);
    r.Register<Art_UVMove>("orvane.indiegame.Art_UVMove") QR_FIELD(Art_UVMove, scrollSpeedY);
    RegisterUVControl(r);
    // Lists settings only. The playing state (_Index, _TextureScale, _textOffset, _Switch, mDelta)
    // stays out; Start works out the scale from Row and Col and goes back to frame 0, so a given
    // index or scale would be overwritten anyway.
    r.Register<Art_UVSprite>("orvane.indiegame.Art_UVSprite")
        QR_FIELD(Art_UVSprite, Row) QR_FIELD(Art_UVSprite, Col) QR_FIELD(Art_UVSprite, TextureOrigin)
        QR_FIELD(Art_UVSprite, AutoPlay) QR_FIELD(Art_UVSprite, Speed) QR_FIELD(Art_UVSprite, Horizontal)
        QR_FIELD(Art_UVSprite, Loop) QR_FIELD(Art_UVSprite, _SetTextureScale)
        QR_FIELD(Art_UVSprite, _FadeinTime) QR_FIELD(Art_UVSprite, _FadeoutTime);
    r.Register<Art_BlinkControl>("orvane.indiegame.Art_BlinkControl")
        QR_FIELD(Art_BlinkControl, meshRender) QR_FIELD(Art_BlinkControl, blendSpeed)
        QR_FIELD(Art_BlinkControl, intervalMin) QR_FIELD(Art_BlinkControl, intervalMax);
    r.Register<Art_LightControl>("orvane.indiegame.Art_LightControl")
        QR_FIELD(Art_LightControl, duration) QR_FIELD(Art_LightControl, rate) QR_FIELD(Art_LightControl, Delay)
        QR_FIELD(Art_LightControl, intensity) QR_FIELD(Art_LightControl, Interval)
        QR_FIELD(Art_LightControl, FadeOut);
    r.Register<Art_LightDelay>("orvane.indiegame.Art_LightDelay")
        QR_FIELD(Art_LightDelay, Delay) QR_FIELD(Art_LightDelay, Looping) QR_FIELD(Art_LightDelay, Duration);
    r.Register<Art_LookCamera>("orvane.indiegame.Art_LookCamera") QR_FIELD(Art_LookCamera, limitAxis);
    r.Register<Art_RotateSelf>("orvane.indiegame.Art_RotateSelf")
        QR_FIELD(Art_RotateSelf, rotateSpeed) QR_FIELD(Art_RotateSelf, lockAxis) QR_FIELD(Art_RotateSelf, space);
    r.Register<Art_RotateSelf_n>("orvane.indiegame.Art_RotateSelf_n")
        QR_FIELD(Art_RotateSelf_n, distance) QR_FIELD(Art_RotateSelf_n, speed);
    // Goes through RegisterRecord instead of Register because it is a plain record and not a
    // component.
    r.RegisterRecord<Art_TransformAxis>("orvane.indiegame.Art_TransformAxis")
        QR_FIELD(Art_TransformAxis, _duration) QR_FIELD(Art_TransformAxis, _rate);
    r.Register<Art_TransformControl>("orvane.indiegame.Art_TransformControl")
        QR_FIELD(Art_TransformControl, up_down) QR_FIELD(Art_TransformControl, left_right)
        QR_FIELD(Art_TransformControl, front_back);
    r.Register<Art_ParticleRenderQ>("orvane.indiegame.Art_ParticleRenderQ") QR_FIELD(Art_ParticleRenderQ, RenderQ);
    r.Register<Art_ParticleScaler>("orvane.indiegame.Art_ParticleScaler")
        QR_FIELD(Art_ParticleScaler, particleScale);
    r.Register<Art_SquareEffectSpawn>("orvane.indiegame.Art_SquareEffectSpawn")
        QR_FIELD(Art_SquareEffectSpawn, range) QR_FIELD(Art_SquareEffectSpawn, effect)
        QR_FIELD(Art_SquareEffectSpawn, maxCount) QR_FIELD(Art_SquareEffectSpawn, minTime)
        QR_FIELD(Art_SquareEffectSpawn, maxTime) QR_FIELD(Art_SquareEffectSpawn, animSpeed)
        QR_FIELD(Art_SquareEffectSpawn, scale);
    // This type and the next have no Art_ prefix in their class names, and their registered names
    // follow suit.
    r.Register<MirrorScript>("orvane.indiegame.MirrorScript")
        QR_FIELD(MirrorScript, MaximumPerPixelLights) QR_FIELD(MirrorScript, TextureSize)
        QR_FIELD(MirrorScript, ClipPlaneOffset) QR_FIELD(MirrorScript, FarClipPlane)
        QR_FIELD(MirrorScript, ReflectLayers) QR_FIELD(MirrorScript, AddFlareLayer)
        QR_FIELD(MirrorScript, NormalIsForward) QR_FIELD(MirrorScript, AspectRatio)
        QR_FIELD(MirrorScript, MirrorRecursion);
    r.Register<FramesPerSecond>("orvane.indiegame.FramesPerSecond")
        QR_FIELD(FramesPerSecond, updateInterval) QR_FIELD(FramesPerSecond, frameRates);
}

#undef QR_FIELD

}  // namespace orvane::indiegame
