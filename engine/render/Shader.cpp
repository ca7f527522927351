#include "engine/render/Shader.h"

#include "engine/core/Log.h"

#include <map>
#include <set>

namespace engine {

struct Shader::Desc {
    std::string name;
    ShaderEffect effect = ShaderEffect::Standard;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    int queue = kQueueGeometry;
    std::string colorSlot, color2Slot;
    Color colorDefault = Color::White(), color2Default = Color::White();
    std::vector<std::string> textures;                 // slot order
    std::vector<std::pair<std::string, float>> floats;  // slot order
};

Shader::Shader(const Desc& d)
    : name_(d.name), effect_(d.effect), blend_(d.blend), lit_(d.lit), queue_(d.queue),
      colorSlot_(d.colorSlot), color2Slot_(d.color2Slot) {
    zwrite_ = d.blend == BlendMode::Opaque || d.blend == BlendMode::Cutout;
    cullBack_ = d.effect != ShaderEffect::Particle && d.effect != ShaderEffect::Blit && d.effect != ShaderEffect::BlurBox;
    if (!d.colorSlot.empty())
        properties_.push_back({d.colorSlot, ShaderPropertyType::Color, 0, d.colorDefault});
    if (!d.color2Slot.empty())
        properties_.push_back({d.color2Slot, ShaderPropertyType::Color, 0, d.color2Default});
    for (size_t i = 0; i < d.textures.size() && i < kTextureSlots; ++i) {
        textureSlots_[i] = d.textures[i];
        properties_.push_back({d.textures[i], ShaderPropertyType::Texture, 0, Color::White()});
    }
    for (size_t i = 0; i < d.floats.size() && i < kFloatSlots; ++i) {
        floatSlots_[i] = d.floats[i].first;
        properties_.push_back({d.floats[i].first, ShaderPropertyType::Float, d.floats[i].second, Color::White()});
    }
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

using Desc = Shader::Desc;

Desc Make(std::string name, ShaderEffect e, BlendMode b, bool lit, int queue) {
    Desc d;
    d.name = std::move(name);
    d.effect = e;
    d.blend = b;
    d.lit = lit;
    d.queue = queue;
    return d;
}

std::vector<Desc> BuiltIns() {
    const Color lineColor{0.95f, 0.92f, 0.82f, 1.f};
    std::vector<Desc> all;
    auto add = [&](Desc d) { all.push_back(std::move(d)); };

    Desc d = Make("Diffuse", ShaderEffect::Standard, BlendMode::Opaque, true, kQueueGeometry);
    d.colorSlot = "_Color";
    d.textures = {"_MainTex"};
    add(d);

    d = Make("Unlit/Texture", ShaderEffect::Standard, BlendMode::Opaque, false, kQueueGeometry);
    d.textures = {"_MainTex"};
    add(d);

    d = Make("Unlit/Color", ShaderEffect::Standard, BlendMode::Opaque, false, kQueueGeometry);
    d.colorSlot = "_Color";
    add(d);

    d = Make("Unlit/Transparent", ShaderEffect::Standard, BlendMode::AlphaBlend, false, kQueueTransparent);
    d.colorSlot = "_Color";
    d.textures = {"_MainTex"};
    add(d);

    d = Make("Transparent/Diffuse", ShaderEffect::Standard, BlendMode::AlphaBlend, true, kQueueTransparent);
    d.colorSlot = "_Color";
    d.textures = {"_MainTex"};
    add(d);

    for (const char* n : {"Transparent/Cutout/Diffuse", "Custom/Transparent/Cutout/Diffuse"}) {
        d = Make(n, ShaderEffect::Standard, BlendMode::Cutout, true, kQueueAlphaTest);
        d.colorSlot = "_Color";
        d.textures = {"_MainTex"};
        d.floats = {{"_Cutoff", 0.5f}};
        add(d);
    }
    for (const char* n : {"Unlit/Transparent Cutout", "Custom/Unlit/Transparent Cutout"}) {
        d = Make(n, ShaderEffect::Standard, BlendMode::Cutout, false, kQueueAlphaTest);
        d.textures = {"_MainTex"};
        d.floats = {{"_Cutoff", 0.5f}};
        add(d);
    }

    d = Make("Particles/Alpha Blended", ShaderEffect::Particle, BlendMode::AlphaBlend, false, kQueueTransparent);
    d.colorSlot = "_TintColor";
    d.colorDefault = {0.5f, 0.5f, 0.5f, 0.5f};
    d.textures = {"_MainTex"};
    add(d);
    d.name = "Particles/Additive";
    d.blend = BlendMode::Additive;
    add(d);

    d = Make("Custom/Glow", ShaderEffect::Glow, BlendMode::Additive, false, kQueueTransparent);
    d.colorSlot = "_TintColor";
    d.colorDefault = {1, 1, 1, 0.5f};
    d.textures = {"_MainTex"};
    add(d);

    d = Make("Custom/BorderLine", ShaderEffect::BorderLine, BlendMode::Opaque, true, kQueueGeometry);
    d.colorSlot = "_Color";
    d.color2Slot = "_LineColor";
    d.color2Default = lineColor;
    d.textures = {"_MainTex"};
    d.floats = {{"_Line", 1.f}, {"_LineWidth", 0.05f}};
    add(d);

    d = Make("Custom/LineOnly", ShaderEffect::LineOnly, BlendMode::AlphaBlend, false, kQueueTransparent + 10);
    d.colorSlot = "_LineColor";
    d.colorDefault = lineColor;
    d.floats = {{"_Line", 1.f}, {"_LineWidth", 0.05f}};
    add(d);

    d = Make("Custom/SpriteSheet", ShaderEffect::SpriteSheet, BlendMode::AlphaBlend, false, kQueueTransparent);
    d.colorSlot = "_TintColor";
    d.textures = {"_MainTex"};
    d.floats = {{"_Frame", 0.f}, {"_Cols", 4.f}, {"_Rows", 4.f}};
    add(d);

    d = Make("Custom/EyeLid", ShaderEffect::EyeLid, BlendMode::Cutout, true, kQueueAlphaTest);
    d.colorSlot = "_Color";
    d.colorDefault = {0.78f, 0.72f, 0.68f, 1.f};
    d.textures = {"_MainTex"};
    d.floats = {{"_Frame", 0.f}, {"_FrameMax", 7.f}, {"_Ani_Switch", 0.f}};
    add(d);

    d = Make("Custom/Eye", ShaderEffect::Eye, BlendMode::Opaque, true, kQueueGeometry);
    d.colorSlot = "_Color";
    d.color2Slot = "_PupilColor";
    d.color2Default = {0.06f, 0.06f, 0.09f, 1.f};
    d.textures = {"_MainTex", "_eye"};
    d.floats = {{"_PupilSize", 0.14f}};
    add(d);

    d = Make("Custom/Fresnel", ShaderEffect::Fresnel, BlendMode::AlphaBlend, true, kQueueTransparent);
    d.colorSlot = "_Color";
    d.color2Slot = "_RimColor";
    d.color2Default = {0.6f, 0.8f, 1.f, 1.f};
    d.textures = {"_MainTex"};
    d.floats = {{"_Fresnel_Mul", 1.f}, {"_Alpha_Slider", 1.f}};
    add(d);

    d = Make("Custom/Enemy", ShaderEffect::Dissolve, BlendMode::Cutout, true, kQueueAlphaTest);
    d.colorSlot = "_Color";
    d.textures = {"_MainTex"};
    d.floats = {{"_Alpha_Slider", 1.f}};
    add(d);

    d = Make("Custom/Overlay", ShaderEffect::Overlay, BlendMode::AlphaBlend, false, kQueueOverlay);
    d.colorSlot = "_Color";
    d.textures = {"_MainTex"};
    d.floats = {{"_Alpha", 1.f}};
    add(d);

    d = Make("Custom/AlphaPulse", ShaderEffect::AlphaPulse, BlendMode::AlphaBlend, false, kQueueTransparent);
    d.colorSlot = "_TintColor";
    d.textures = {"_MainTex"};
    d.floats = {{"_AlphaSpeed", 1.f}};
    add(d);

    d = Make("Custom/Water", ShaderEffect::Water, BlendMode::AlphaBlend, true, kQueueTransparent);
    d.colorSlot = "_Color";
    d.colorDefault = {0.55f, 0.7f, 0.78f, 0.8f};
    d.textures = {"_MainTex", "_BumpMap", "_Texture0", "_BumpMap0"};
    add(d);

    d = Make("Hidden/Blit", ShaderEffect::Blit, BlendMode::Opaque, false, kQueueGeometry);
    d.textures = {"_MainTex"};
    add(d);

    d = Make("Hidden/BlurBox", ShaderEffect::BlurBox, BlendMode::Opaque, false, kQueueGeometry);
    d.textures = {"_MainTex"};
    d.floats = {{"_Offset", 1.f}};
    add(d);
    return all;
}

struct ShaderTable {
    std::map<std::string, std::shared_ptr<Shader>> byName;
    std::set<std::string> reported;
    ShaderTable() {
        for (const Desc& d : BuiltIns()) byName[d.name] = std::make_shared<Shader>(d);
    }
};
ShaderTable& Table() {
    static ShaderTable t;
    return t;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    ShaderTable& t = Table();
    auto it = t.byName.find(name);
    if (it != t.byName.end()) return it->second;
    if (t.reported.insert(name).second) Log::Warning("Shader \"" + name + "\" not found");
    return nullptr;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const auto& [n, s] : Table().byName) out.push_back(n);
    return out;
}

}  // namespace engine
