// The loader's operations that need the render module: textures and the
// shader swaps over renderers' materials.
#include "assets/AssetLoader.h"

#include "framework/Helper.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <utility>

namespace orvane::indiegame {

namespace {

// The device name must match in full, including case: "Adreno 205" would not.
const char* const kFitDevice = "adreno 205";

// The shader to replace, then its replacement. No replacement is itself listed for replacing, so
// fitting the same object twice changes nothing more.
const std::pair<const char*, const char*> kFitShaders[] = {
    {"Custom/Transparent/Cutout/Diffuse", "Diffuse"},
    {"Transparent/Cutout/Diffuse", "Diffuse"},
    {"Custom/Unlit/Transparent Cutout", "Unlit/Texture"},
    {"Unlit/Transparent Cutout", "Unlit/Texture"},
};

}  // namespace

AssetTraits<engine::Texture2D>::Handle AssetTraits<engine::Texture2D>::Load(const std::string& path) {
    return engine::Texture2D::Load(path);
}

std::shared_ptr<engine::Texture2D> AssetLoader::LoadStreamTexture(const std::string& shortUrl) {
    // The extension is added here: "/Logo" reads "/Logo.png".
    auto bytes = engine::Resources::ReadPackageFile(shortUrl + ".png");
    if (!bytes) return nullptr;
    return engine::Texture2D::FromPng(std::vector<uint8_t>(bytes->begin(), bytes->end()), shortUrl + ".png");
}

void AssetLoader::OnFitDevice(engine::SceneObject* obj) {
    // LoadAsset passes its result on unchecked, so a template that was not found arrives here as
    // nullptr.
    if (!obj) return;
    if (engine::SystemInfo::GraphicsDeviceName() != kFitDevice) return;
    pellum::common::Helper::ForEachMaterial(
        obj,
        [](const std::shared_ptr<engine::Material>& m) {
            if (!m || !m->GetShader()) return;
            for (const auto& [from, to] : kFitShaders)
                if (m->GetShader()->Name() == from) {
                    // If the replacement shader isn't found, the material keeps the one it has.
                    // The loop ends at the first match either way.
                    if (auto s = engine::Shader::Find(to)) m->SetShader(s);
                    return;
                }
        },
        false);
}

void AssetLoader::OnFixedShader(engine::SceneObject* obj) {
    if (!obj) return;
    pellum::common::Helper::ForEachMaterial(
        obj,
        [](const std::shared_ptr<engine::Material>& m) {
            if (!m || !m->GetShader()) return;
            // The lookup uses the name of the shader already set, so the material changes to
            // whatever shader is now found under that name, or stays as it is when there is none.
            if (auto s = engine::Shader::Find(m->GetShader()->Name())) m->SetShader(s);
        },
        true);
}

}  // namespace orvane::indiegame
