#pragma once
// Shaders are looked up by name from the built-in set below; each declares
// its material properties with defaults (Material::HasProperty asks the
// shader). Shaders are immutable and shared.
//
// Built-in shaders (name: what it draws; properties):
//   "Diffuse"                      lit opaque; _Color, _MainTex
//   "Unlit/Texture"                unlit opaque; _MainTex
//   "Unlit/Color"                  unlit opaque; _Color
//   "Unlit/Transparent"            unlit alpha-blended; _Color, _MainTex
//   "Transparent/Diffuse"          lit alpha-blended; _Color, _MainTex
//   "Transparent/Cutout/Diffuse", "Custom/Transparent/Cutout/Diffuse"
//                                  lit, pixels with alpha < _Cutoff dropped; _Color, _MainTex, _Cutoff
//   "Unlit/Transparent Cutout", "Custom/Unlit/Transparent Cutout"
//                                  unlit cutout; _MainTex, _Cutoff
//   "Particles/Alpha Blended"      2 x _TintColor x vertex colour x _MainTex, blended, no depth
//                                  write, both faces (particles, the line effect)
//   "Particles/Additive"           the same, added to the picture
//   "Custom/Glow"                  additive glow of _TintColor (its alpha is the strength),
//                                  brighter where the surface faces the camera; _MainTex
//   "Custom/BorderLine"            lit opaque surface with a light line along the UV border of
//                                  every face; _Color, _MainTex, _Line (0 no line .. 1 full),
//                                  _LineColor, _LineWidth (UV units, 0.05)
//   "Custom/LineOnly"              only that border line, blended (for edge shells over
//                                  translucent boxes); _Line, _LineColor, _LineWidth
//   "Custom/SpriteSheet"           unlit blended cell _Frame of a _Cols x _Rows sheet in
//                                  _MainTex (cell 0 top-left, row by row); with no texture a soft
//                                  footprint that fades over the frames; _TintColor, _Frame
//   "Custom/EyeLid"                lit cutout eyelid over a quad-like UV square: the lid covers
//                                  the square from the top down to 1 - _Frame / _FrameMax and is
//                                  gone while _Ani_Switch is 1; _Color, _MainTex, _Frame,
//                                  _FrameMax (7), _Ani_Switch
//   "Custom/Eye"                   lit eye: _Color sclera (x _MainTex) with a round pupil at the
//                                  centre of texture property "_eye" (its offset moves the pupil,
//                                  its scale sizes it; a set _eye texture is drawn instead);
//                                  _PupilColor, _PupilSize
//   "Custom/Fresnel"               lit, blended; visibility _Fresnel_Mul (0 invisible .. 1 shown)
//                                  with a rim of _RimColor; also fades with _Alpha_Slider;
//                                  _Color, _MainTex
//   "Custom/Enemy"                 lit opaque body that dissolves as _Alpha_Slider falls from 1
//                                  to 0; _Color, _MainTex
//   "Custom/Overlay"               unlit blended full-screen-style overlay; alpha x _Alpha;
//                                  drawn last (queue 4000); _Color, _MainTex
//   "Custom/AlphaPulse"            unlit blended _TintColor x _MainTex whose alpha pulses at
//                                  _AlphaSpeed cycles a second
//   "Custom/Water"                 lit blended surface mixing _MainTex and _Texture0 with ripples
//                                  from _BumpMap and _BumpMap0 (each with its own scale and
//                                  offset, so scrolling them moves the water); _Color
//   "Hidden/Blit"                  copies _MainTex (image effects)
//   "Hidden/BlurBox"               averages four taps of _MainTex at (+-_Offset, +-_Offset)
//                                  source texels: the box blur's reduce and cone passes
// A texture property without a texture reads as white; every texture
// property has a scale and offset (Material::SetTextureScale/Offset).
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ShaderEffect {
    Standard, Particle, Glow, BorderLine, LineOnly, SpriteSheet, EyeLid, Eye, Fresnel, Dissolve, Overlay,
    AlphaPulse, Water, Blit, BlurBox
};
enum class BlendMode { Opaque, Cutout, AlphaBlend, Additive };
enum class ShaderPropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float defaultFloat = 0;
    Color defaultColor = Color::White();
};

// Render queues: lower draws first; from kQueueTransparent on, objects are
// drawn back to front without writing depth.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;
inline constexpr int kQueueFirstTransparent = 2501;

class Shader {
public:
    // nullptr for an unknown name (logged once per name).
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::vector<std::string> Names();

    const std::string& Name() const { return name_; }
    bool IsSupported() const { return true; }
    ShaderEffect Effect() const { return effect_; }
    BlendMode Blend() const { return blend_; }
    bool Lit() const { return lit_; }
    bool ZWrite() const { return zwrite_; }
    bool CullBack() const { return cullBack_; }
    int RenderQueue() const { return queue_; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    const ShaderProperty* FindProperty(const std::string& name) const;

    // How material properties feed the GPU program: the main colour, a
    // second colour, up to four textures (slot 0 is the main texture) and up
    // to eight floats. Empty names are unused slots.
    const std::string& ColorSlot() const { return colorSlot_; }
    const std::string& Color2Slot() const { return color2Slot_; }
    const std::string& TextureSlot(int i) const { return textureSlots_[i]; }
    const std::string& FloatSlot(int i) const { return floatSlots_[i]; }
    static constexpr int kTextureSlots = 4;
    static constexpr int kFloatSlots = 8;

    struct Desc;
    explicit Shader(const Desc& d);

private:
    std::string name_;
    ShaderEffect effect_;
    BlendMode blend_;
    bool lit_, zwrite_, cullBack_;
    int queue_;
    std::vector<ShaderProperty> properties_;
    std::string colorSlot_, color2Slot_;
    std::string textureSlots_[kTextureSlots];
    std::string floatSlots_[kFloatSlots];
};

}  // namespace engine
