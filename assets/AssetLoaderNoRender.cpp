// Built when the render module is not part of the build: there are no
// renderers to fit and no textures to decode.
#include "assets/AssetLoader.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

AssetTraits<engine::Texture2D>::Handle AssetTraits<engine::Texture2D>::Load(const std::string& path) {
    engine::Log::Error("Texture \"" + path + "\" can't be loaded: this build has no render module");
    return nullptr;
}

std::shared_ptr<engine::Texture2D> AssetLoader::LoadStreamTexture(const std::string& shortUrl) {
    engine::Log::Error("Texture \"" + shortUrl + ".png\" can't be loaded: this build has no render module");
    return nullptr;
}

void AssetLoader::OnFitDevice(engine::SceneObject*) {}
void AssetLoader::OnFixedShader(engine::SceneObject*) {}

}  // namespace orvane::indiegame
