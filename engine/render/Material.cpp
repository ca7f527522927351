/*
 * Stores a material's values in small lists searched by name and resolves them against the current
 * shader's slots when the uniforms are asked for. Reads of numbers and colours try the material's
 * own value first, then a default of the right type declared by the shader. Setters raise a
 * version number, and the uniforms are rebuilt only when that number has moved, so a change that
 * skips it would not reach drawing. Descriptions come in as JSON, and material resources are
 * cached by path.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <unordered_map>

namespace engine {

namespace {
uint32_t NextMaterialId() {
    static uint32_t next = 1;
    return next++;
}
std::unordered_map<std::string, std::shared_ptr<Material>>& LoadCache() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}
Vector4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

// The other methods use shader_ without a null check, so they rely on "Diffuse" being found here.
Material::Material() : shader_(Shader::Find("Diffuse")), id_(NextMaterialId()) {}

// The copy takes a new id and starts with the default version numbers, so its first Uniforms()
// call builds them afresh. resourcePath is left out: a copy is saved as a full description, not as
// a reference to the resource.
Material::Material(const Material& o)
    : name(o.name), dontSave(o.dontSave), shader_(o.shader_), floats_(o.floats_), vectors_(o.vectors_),
      textures_(o.textures_), renderQueue_(o.renderQueue_), id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    auto m = std::make_shared<Material>();
    // With a null shader the "Diffuse" from the constructor stays, which is also what an unknown
    // name passed to the other overload ends up with.
    if (shader) m->shader_ = std::move(shader);
    m->name = m->shader_->Name();
    return m;
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    return Create(Shader::Find(shaderName));
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    m->resourcePath.clear();
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    shader_ = std::move(shader);
    // The new shader may map its slots to other property names, so the cached uniforms are stale
    // although no value changed.
    ++version_;
}

bool Material::HasProperty(const std::string& prop) const { return shader_->FindProperty(prop) != nullptr; }

float Material::GetFloat(const std::string& prop) const {
    // A value set on the material is returned even if the shader does not declare the property; it
    // is kept for a later shader that does.
    for (auto& [n, v] : floats_)
        if (n == prop) return v;
    const ShaderProperty* p = shader_->FindProperty(prop);
    return p && p->type == ShaderPropertyType::Float ? p->defaultFloat : 0.f;
}

void Material::SetFloat(const std::string& prop, float v) {
    ++version_;
    for (auto& [n, value] : floats_)
        if (n == prop) { value = v; return; }
    floats_.emplace_back(prop, v);
}

Vector4 Material::GetVector(const std::string& prop) const {
    for (auto& [n, v] : vectors_)
        if (n == prop) return v;
    const ShaderProperty* p = shader_->FindProperty(prop);
    if (p && p->type == ShaderPropertyType::Color) return ToVec(p->defaultColor);
    return {0, 0, 0, 0};
}

void Material::SetVector(const std::string& prop, Vector4 v) {
    ++version_;
    for (auto& [n, value] : vectors_)
        if (n == prop) { value = v; return; }
    vectors_.emplace_back(prop, v);
}

Color Material::GetColor(const std::string& prop) const {
    // Colours share vectors_ with plain vectors, so a value set through SetVector is read here
    // too, and the reverse.
    for (auto& [n, v] : vectors_)
        if (n == prop) return ToColor(v);
    const ShaderProperty* p = shader_->FindProperty(prop);
    return p && p->type == ShaderPropertyType::Color ? p->defaultColor : Color::Clear();
}

void Material::SetColor(const std::string& prop, Color c) { SetVector(prop, ToVec(c)); }

Material::TexEntry* Material::FindTex(const std::string& prop) {
    for (auto& t : textures_)
        if (t.name == prop) return &t;
    return nullptr;
}
const Material::TexEntry* Material::FindTex(const std::string& prop) const {
    for (auto& t : textures_)
        if (t.name == prop) return &t;
    return nullptr;
}
// Finds or adds the entry for writing. The version is raised before the caller writes, which holds
// as long as nothing asks for the uniforms in between. The reference is good only until another
// entry is added, since textures_ may then move.
Material::TexEntry& Material::Tex(const std::string& prop) {
    ++version_;
    if (TexEntry* t = FindTex(prop)) return *t;
    textures_.push_back({prop, nullptr, {1, 1}, {0, 0}, {}});
    return textures_.back();
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& prop) const {
    const TexEntry* t = FindTex(prop);
    return t ? t->texture : nullptr;
}
void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture2D> tex) {
    TexEntry& t = Tex(prop);
    t.texture = std::move(tex);
    // The old path no longer describes the texture; left in place, ToJson would write it for the
    // new one.
    t.path.clear();
}
Vector2 Material::GetTextureOffset(const std::string& prop) const {
    const TexEntry* t = FindTex(prop);
    return t ? t->offset : Vector2{0, 0};
}
void Material::SetTextureOffset(const std::string& prop, Vector2 o) { Tex(prop).offset = o; }
Vector2 Material::GetTextureScale(const std::string& prop) const {
    const TexEntry* t = FindTex(prop);
    return t ? t->scale : Vector2{1, 1};
}
void Material::SetTextureScale(const std::string& prop, Vector2 s) { Tex(prop).scale = s; }

// Takes over the look but not the identity: name, resourcePath and id stay those of this material.
void Material::CopyPropertiesFrom(const Material& o) {
    shader_ = o.shader_;
    floats_ = o.floats_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    renderQueue_ = o.renderQueue_;
    ++version_;
}

const MaterialUniforms& Material::Uniforms() const {
    // version_ starts at 1 and uniformsVersion_ at 0, so the first call always builds.
    if (uniformsVersion_ == version_) return uniforms_;
    MaterialUniforms u;
    const Shader& s = *shader_;
    u.color = s.ColorSlot().empty() ? Color::White() : GetColor(s.ColorSlot());
    u.color2 = s.Color2Slot().empty() ? Color::White() : GetColor(s.Color2Slot());
    for (int i = 0; i < Shader::kTextureSlots; ++i) {
        const std::string& n = s.TextureSlot(i);
        if (n.empty()) continue;
        if (const TexEntry* t = FindTex(n)) {
            // A plain pointer: textures_ keeps the texture alive, and replacing it raises the
            // version, so the next call fetches the new pointer. Slots without an entry keep the
            // null texture and unit scale of a fresh MaterialUniforms.
            u.textures[i] = t->texture.get();
            u.textureST[i] = {t->scale.x, t->scale.y, t->offset.x, t->offset.y};
        }
    }
    for (int i = 0; i < Shader::kFloatSlots; ++i)
        if (!s.FloatSlot(i).empty()) u.floats[i] = GetFloat(s.FloatSlot(i));
    uniforms_ = u;
    uniformsVersion_ = version_;
    return uniforms_;
}

// ---- description form ----

std::shared_ptr<Material> Material::FromJson(const JsonValue& desc, const std::string& where) {
    if (desc.IsString()) return Load(desc.AsString());
    if (!desc.IsObject()) {
        Log::Error("Material in " + where + " is neither a description nor a resource path");
        return nullptr;
    }
    std::shared_ptr<Shader> shader;
    if (const JsonValue* s = desc.Find("shader")) {
        shader = Shader::Find(s->AsString());
        if (!shader) Log::Warning("Material in " + where + ": shader \"" + s->AsString() + "\" unknown; using Diffuse");
    }
    auto m = Create(shader);
    m->name = desc["name"].AsString(m->name);
    for (const auto& [key, v] : desc.AsObject()) {
        if (key == "shader" || key == "name") continue;
        if (key == "renderQueue") {
            if (v.IsNumber()) m->renderQueue_ = v.AsInt();
            continue;
        }
        // "_MainTex_ST": [2, 2, 0, 0.5] gives "_MainTex" a scale of (2, 2) and an offset of (0,
        // 0.5). It may come before the texture itself, as Tex() adds an entry that SetTexture
        // later fills without touching scale or offset.
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "_ST") == 0) {
            const JsonArray& a = v.AsArray();
            if (a.size() != 4) {
                Log::Warning("Material in " + where + ": " + key + " needs [scaleX, scaleY, offsetX, offsetY]");
                continue;
            }
            std::string tex = key.substr(0, key.size() - 3);
            m->SetTextureScale(tex, {a[0].AsFloat(1), a[1].AsFloat(1)});
            m->SetTextureOffset(tex, {a[2].AsFloat(), a[3].AsFloat()});
            continue;
        }
        if (v.IsNumber()) {
            m->SetFloat(key, v.AsFloat());
        } else if (v.IsBool()) {
            m->SetFloat(key, v.AsBool() ? 1.f : 0.f);
        } else if (v.IsArray() && (v.AsArray().size() == 3 || v.AsArray().size() == 4)) {
            const JsonArray& a = v.AsArray();
            // Three numbers get a fourth of 1, so [1, 0, 0] is an opaque red.
            m->SetVector(key, {a[0].AsFloat(), a[1].AsFloat(), a[2].AsFloat(), a.size() == 4 ? a[3].AsFloat(1) : 1.f});
        } else if (v.IsString()) {
            auto tex = v.AsString().empty() ? nullptr : Texture2D::Load(v.AsString());
            if (!tex && !v.AsString().empty())
                Log::Warning("Material in " + where + ": texture \"" + v.AsString() + "\" not found");
            m->SetTexture(key, tex);
            // Must follow SetTexture, which clears the path.
            m->Tex(key).path = v.AsString();
        } else if (v.IsNull()) {
            m->SetTexture(key, nullptr);
        } else {
            Log::Warning("Material in " + where + ": property " + key + " has a value of no known kind");
        }
    }
    // renderQueue_ was written directly above, without its setter, so the version is raised here.
    m->version_++;
    return m;
}

JsonValue Material::ToJson() const {
    // A material from a resource is written as its path alone; changes made to it at run time are
    // not part of the result.
    if (!resourcePath.empty()) return resourcePath;
    JsonObject o;
    o.Set("name", name);
    o.Set("shader", shader_->Name());
    if (renderQueue_ >= 0) o.Set("renderQueue", renderQueue_);
    for (auto& [n, v] : floats_) o.Set(n, v);
    for (auto& [n, v] : vectors_) o.Set(n, JsonArray{v.x, v.y, v.z, v.w});
    for (auto& t : textures_) {
        // Textures set by code have no path and are left out, though their scale and offset are
        // still written when they differ from the defaults.
        if (!t.path.empty() && t.texture) o.Set(t.name, t.path);
        if (t.scale != Vector2{1, 1} || t.offset != Vector2{0, 0})
            o.Set(t.name + "_ST", JsonArray{t.scale.x, t.scale.y, t.offset.x, t.offset.y});
    }
    return o;
}

std::shared_ptr<Material> Material::Load(const std::string& resourcePath) {
    auto& cache = LoadCache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<Material> m;
    if (auto json = Resources::LoadJson(resourcePath)) {
        m = FromJson(*json, resourcePath);
        if (m) {
            // Without a name of its own the material would carry the shader's, so it takes the
            // last part of the path: "Materials/Wall" becomes "Wall". A path with no slash is used
            // whole, because npos + 1 is 0.
            if (!json->Find("name")) m->name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
            m->resourcePath = resourcePath;
        }
    } else {
        Log::Error("Material resource \"" + resourcePath + "\" not found");
    }
    // A failed load is cached as null too, so the error is logged once and the file is not tried
    // again until ClearLoadCache().
    cache[resourcePath] = m;
    return m;
}

void Material::ClearLoadCache() { LoadCache().clear(); }

}  // namespace engine
