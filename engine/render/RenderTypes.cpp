/*
 * Converts render resources and named enums between JSON and live objects, and registers the
 * render components with their data fields. Reading turns a name, path or description into a
 * shared resource through the resource's own lookup; writing goes back to a name, or to a full
 * description for a material. The Read methods return false for data they cannot use, and null is
 * accepted as "no resource". RegisterRenderTypes ties member pointers to field names, and the
 * member's type decides which codec handles it.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Log.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace detail {
bool ReadNamedEnum(int& out, const JsonValue& v, const char* const* names, int count) {
    if (v.IsNumber()) {
        // A number must be a valid position in the name list. For the three LightType names 0 to 2
        // pass and 3 is refused, which keeps Write's lookup in kNames within range.
        int i = v.AsInt(-1);
        if (i < 0 || i >= count) return false;
        out = i;
        return true;
    }
    if (!v.IsString()) return false;
    // The match is exact, case included: "Spot" gives 2 for LightType, "spot" fails. On failure
    // out keeps its earlier value.
    for (int i = 0; i < count; ++i)
        if (v.AsString() == names[i]) {
            out = i;
            return true;
        }
    return false;
}
}  // namespace detail

bool FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const JsonValue& v, const FieldReadContext&) {
    if (v.IsNull()) { out.reset(); return true; }
    if (!v.IsString()) return false;
    // An unknown name returns false and also leaves out null, so the earlier mesh is gone. A value
    // of the wrong kind returns before this and leaves it alone.
    out = Mesh::Find(v.AsString());
    return out != nullptr;
}
JsonValue FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& in, const FieldWriteContext&) {
    // A mesh with no source name, such as one built in code, cannot be found again by name, so it
    // is written as no mesh.
    if (!in || in->sourceName.empty()) return JsonValue();
    return in->sourceName;
}

bool FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const JsonValue& v, const FieldReadContext&) {
    if (v.IsNull()) { out.reset(); return true; }
    // The value goes on unchecked by kind, because a material may be an object or a path; FromJson
    // tells them apart and its null means failure.
    out = Material::FromJson(v, "a template");
    return out != nullptr;
}
JsonValue FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& in, const FieldWriteContext&) {
    return in ? in->ToJson() : JsonValue();
}

bool FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(std::vector<std::shared_ptr<Material>>& out,
                                                              const JsonValue& v, const FieldReadContext& ctx) {
    // Null empties the list, unlike a null entry inside an array, which becomes a Diffuse
    // material.
    if (v.IsNull()) { out.clear(); return true; }
    std::vector<std::shared_ptr<Material>> list;
    bool ok = true;
    auto one = [&](const JsonValue& e) {
        std::shared_ptr<Material> m;
        // The &= still runs Read when an earlier entry has failed, so the later entries are loaded
        // too.
        ok &= FieldCodec<std::shared_ptr<Material>>::Read(m, e, ctx);
        // A bad entry keeps its slot so later sub-meshes keep their materials.
        list.push_back(m ? m : Material::Create("Diffuse"));
    };
    // A lone value is read as a list of one, so a renderer with a single material needs no array.
    if (v.IsArray()) for (const JsonValue& e : v.AsArray()) one(e);
    else one(v);
    // The list is replaced even when an entry was bad: of three entries with the second broken,
    // out gets first, Diffuse, third, and the result is false.
    out = std::move(list);
    return ok;
}
JsonValue FieldCodec<std::vector<std::shared_ptr<Material>>>::Write(const std::vector<std::shared_ptr<Material>>& in,
                                                                    const FieldWriteContext& ctx) {
    JsonArray a;
    // A null material still adds an entry, so the ones after it keep their index and sub-mesh.
    for (const auto& m : in) a.push_back(FieldCodec<std::shared_ptr<Material>>::Write(m, ctx));
    return a;
}

bool FieldCodec<std::shared_ptr<Shader>>::Read(std::shared_ptr<Shader>& out, const JsonValue& v, const FieldReadContext&) {
    if (v.IsNull()) { out.reset(); return true; }
    if (!v.IsString()) return false;
    // As with meshes, an unknown name leaves out null and returns false.
    out = Shader::Find(v.AsString());
    return out != nullptr;
}
JsonValue FieldCodec<std::shared_ptr<Shader>>::Write(const std::shared_ptr<Shader>& in, const FieldWriteContext&) {
    return in ? JsonValue(in->Name()) : JsonValue();
}

namespace {
// Texture paths by texture, so a loaded texture writes back as its path.
std::string TexturePath(const Texture2D& t) { return t.name; }
}  // namespace

bool FieldCodec<std::shared_ptr<Texture2D>>::Read(std::shared_ptr<Texture2D>& out, const JsonValue& v, const FieldReadContext&) {
    // An empty string means no texture here and succeeds without a warning; the mesh and shader
    // codecs treat null alone that way.
    if (v.IsNull() || (v.IsString() && v.AsString().empty())) { out.reset(); return true; }
    if (!v.IsString()) return false;
    out = Texture2D::Load(v.AsString());
    // Names the path in the log, as the false result does not carry it.
    if (!out) Log::Warning("Texture \"" + v.AsString() + "\" not found");
    return out != nullptr;
}
JsonValue FieldCodec<std::shared_ptr<Texture2D>>::Write(const std::shared_ptr<Texture2D>& in, const FieldWriteContext&) {
    // Writes whatever name holds at this moment, so renaming a loaded texture changes what is
    // saved for it.
    return in ? JsonValue(TexturePath(*in)) : JsonValue();
}

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Field names are the data's names and need not match the member: "materials" is
    // sharedMaterials. Being a vector of materials, it takes one material or a list.
    r.Register<Renderer>("engine.Renderer")
        .Field("materials", &Renderer::sharedMaterials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
    r.Register<MeshFilter>("engine.MeshFilter").Field("mesh", &MeshFilter::mesh);
    // Naming Renderer as the base ties this type to the fields registered above, so the base is
    // registered first.
    r.Register<MeshRenderer, Renderer>("engine.MeshRenderer");
    r.Register<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer")
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
    // clearFlags may be given as "SolidColor" or as 1. The camera's targetTexture is not among
    // these fields, so it has to be set in code.
    r.Register<Camera>("engine.Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
    r.Register<ImageEffect>("engine.ImageEffect");
    r.Register<Light>("engine.Light")
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("cullingMask", &Light::cullingMask);
    // Scene-wide ambient light and fog are registered like a component's fields, so they are read
    // by the same codecs.
    r.Register<SceneRenderSettings>("engine.SceneRenderSettings")
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    // These are the settings of the system; how it is drawn, materials included, belongs to
    // ParticleSystemRenderer below.
    r.Register<ParticleSystem>("engine.ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("worldSpace", &ParticleSystem::worldSpace);
    // Adds no fields of its own to those of Renderer.
    r.Register<ParticleSystemRenderer, Renderer>("engine.ParticleSystemRenderer");
}

}  // namespace engine
