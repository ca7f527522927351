#pragma once
// Asset packs: several assets (object templates, texts, raw bytes) and
// scenes in one file, read from disk, from a download or from bytes. The
// file format is described in assets/README.md ("qr-assetpack", version 1,
// one JSON document). Main thread only.
//
// Lifetime: a template asset is built into the engine's asset scene the
// first time it is loaded and stays there after Unload(false); Unload(true)
// destroys what was built from the pack. While a pack is mounted, scene
// loads by name (engine::SceneManager) find the pack's scenes before the
// content folder's.
#include "engine/codec/Json.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace orvane::indiegame {

struct PackAsset {
    enum class Kind { Template, Text, Bytes };
    std::string name;
    Kind kind = Kind::Text;
    // Template: the object to instantiate (empty once the pack unloaded it).
    engine::Ref<engine::SceneObject> object;
    // Text: the text. Bytes: the raw bytes.
    std::string data;
    // Template: its node in the engine's template form.
    std::shared_ptr<const engine::JsonValue> node;
};

class AssetPack {
public:
    static constexpr const char* kFormat = "qr-assetpack";
    static constexpr int kVersion = 1;

    // nullptr, with `error` set, when the bytes are not a pack of this
    // format and version or an entry is malformed.
    static std::shared_ptr<AssetPack> FromBytes(std::string_view bytes, const std::string& nameForLog,
                                                std::string* error = nullptr);
    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    const std::string& Name() const { return name_; }
    std::vector<std::string> AssetNames() const;
    bool Contains(const std::string& assetName) const;
    // nullptr when the pack has no such asset or has been unloaded.
    std::shared_ptr<PackAsset> LoadAsset(const std::string& assetName);
    // The asset named by the pack's "mainAsset", else its first asset.
    std::shared_ptr<PackAsset> MainAsset();
    std::vector<std::string> SceneNames() const;
    bool HasScene(const std::string& sceneName) const;

    void Mount();
    void Unmount();
    bool IsMounted() const { return mounted_; }
    // Unmounts and forgets the assets; with unloadAllLoadedObjects the
    // templates built from the pack are destroyed too.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

    // The scene of a mounted pack, newest mount first (the content source
    // asks this).
    static std::shared_ptr<const engine::JsonValue> FindMountedScene(const std::string& sceneName);

private:
    AssetPack() = default;
    std::string name_;
    std::string mainAsset_;
    std::vector<std::shared_ptr<PackAsset>> assets_;
    std::vector<std::pair<std::string, std::shared_ptr<const engine::JsonValue>>> scenes_;
    bool mounted_ = false;
    bool unloaded_ = false;
};

}  // namespace orvane::indiegame
