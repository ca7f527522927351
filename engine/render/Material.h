#pragma once
// Materials: a shader plus property values addressed by name. Renderers
// hold materials through shared pointers: a shared material changes every
// renderer that uses it; Renderer::GetMaterial() makes the renderer its own
// copy first. Main thread only.
//
// Template and resource form (a MeshRenderer's "materials" entry, or the
// whole of a material resource "Materials/Wall" -> content/Resources/Materials/Wall.json):
//   { "name": "S03_Box01", "shader": "Diffuse", "renderQueue": 3020,
//     "_Color": [1, 0, 0, 1], "_Line": 1,
//     "_MainTex": "Textures/Floor",               texture resource path (.png)
//     "_MainTex_ST": [scaleX, scaleY, offsetX, offsetY] }
// Numbers are floats, arrays of 3 or 4 numbers colours, strings textures;
// "<texture>_ST" gives scale and offset. A plain string instead of the object
// names a material resource; resources are loaded once and shared. An
// unknown shader logs a warning and falls back to "Diffuse".
#include "engine/codec/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// What the GPU program of a material reads, resolved from the properties by
// the shader's slots; rebuilt when the material changes.
struct MaterialUniforms {
    Color color = Color::White(), color2 = Color::White();
    const Texture2D* textures[Shader::kTextureSlots] = {};
    Vector4 textureST[Shader::kTextureSlots] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}};
    float floats[Shader::kFloatSlots] = {};
};

class Material {
public:
    // A material of the shader; a null shader takes "Diffuse".
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    static std::shared_ptr<Material> Create(const std::string& shaderName);
    // The material resource (cached, shared); nullptr when missing.
    static std::shared_ptr<Material> Load(const std::string& resourcePath);
    // From the description form above; `where` names the source in log lines.
    static std::shared_ptr<Material> FromJson(const JsonValue& desc, const std::string& where);
    static void ClearLoadCache();
    // A copy with the same shader and values, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    JsonValue ToJson() const;

    std::string name;
    // Kept out of saving: made at run time by code, never written back.
    bool dontSave = false;
    // Resource path when loaded from a resource (written back as that path).
    std::string resourcePath;

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    // Keeps every property value; null is refused.
    void SetShader(std::shared_ptr<Shader> shader);

    // Whether the shader declares the property.
    bool HasProperty(const std::string& prop) const;
    float GetFloat(const std::string& prop) const;
    void SetFloat(const std::string& prop, float v);
    int GetInt(const std::string& prop) const { return static_cast<int>(GetFloat(prop)); }
    void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
    Color GetColor(const std::string& prop) const;
    void SetColor(const std::string& prop, Color c);
    Vector4 GetVector(const std::string& prop) const;
    void SetVector(const std::string& prop, Vector4 v);
    std::shared_ptr<Texture2D> GetTexture(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture2D> tex);
    Vector2 GetTextureOffset(const std::string& prop) const;
    void SetTextureOffset(const std::string& prop, Vector2 offset);
    Vector2 GetTextureScale(const std::string& prop) const;
    void SetTextureScale(const std::string& prop, Vector2 scale);

    // "_Color" and "_MainTex" shorthands.
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

    // The material's own queue, or the shader's when none was set (-1).
    int RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; ++version_; }

    void CopyPropertiesFrom(const Material& other);
    uint64_t Version() const { return version_; }
    const MaterialUniforms& Uniforms() const;
    uint32_t Id() const { return id_; }  // unique per material, for sorting

    Material();
    Material(const Material&);
    Material& operator=(const Material&) = delete;

private:
    struct TexEntry {
        std::string name;
        std::shared_ptr<Texture2D> texture;
        Vector2 scale{1, 1}, offset{0, 0};
        std::string path;  // resource path when set from a description
    };
    TexEntry* FindTex(const std::string& prop);
    const TexEntry* FindTex(const std::string& prop) const;
    TexEntry& Tex(const std::string& prop);

    std::shared_ptr<Shader> shader_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Vector4>> vectors_;  // colours and vectors
    std::vector<TexEntry> textures_;
    int renderQueue_ = -1;
    uint64_t version_ = 1;
    uint32_t id_;
    mutable uint64_t uniformsVersion_ = 0;
    mutable MaterialUniforms uniforms_;
};

}  // namespace engine
