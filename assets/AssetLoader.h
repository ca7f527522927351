#pragma once
// AssetLoader: the one way the game reads content. Object templates, texts,
// clips and textures come from the resource store (engine::Resources) by a
// path that is folder + name with nothing in between ("UI/" + "UI_Main",
// "" + "BaseNode"); scenes load through engine::SceneManager; asset packs
// (AssetPack.h) come from the persistent folder, the app package or the
// download base URL; plain files come from the app package.
//
// Reached through AssetLoader::Instance() (MBSingleton). Main thread only.
//
// Deferred loads (LoadAssetAsy) are queued and run by the loader's drain
// routine, which runs every queued action once per frame, actions queued
// by a running action included, in queue order. The drain runs while the
// loader is active and enabled (it restarts when the loader is enabled
// again); destroying the loader drops queued loads without calling back.
//
// Operations returning engine::Routine are routine bodies: the caller
// starts them on a component of its own (or co_awaits them). Empty
// callbacks are skipped. Downloads run in the background and are polled.
#include "assets/AssetDownload.h"
#include "assets/AssetPack.h"
#include "assets/AssetPath.h"
#include "framework/MBSingleton.h"

#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class SceneObject;
class Texture2D;
}  // namespace engine

namespace orvane::indiegame {

// A text asset: the contents of a .txt, .json or .bytes resource.
struct TextAsset {
    std::string name;  // the last part of its path
    std::string text;  // the file's bytes as they are (also the "bytes" form)
};

// What LoadAsset<T> gives for each asset type. Other modules add their data
// asset types by specialising this (Handle, and a static Load(path)).
template <class T> struct AssetTraits;

template <> struct AssetTraits<engine::SceneObject> {
    // The template in the engine's asset scene: instantiate it, never change it.
    using Handle = engine::SceneObject*;
    static Handle Load(const std::string& path);
};
template <> struct AssetTraits<TextAsset> {
    using Handle = std::shared_ptr<const TextAsset>;
    static Handle Load(const std::string& path);
};
template <> struct AssetTraits<engine::AudioClip> {
    using Handle = std::shared_ptr<engine::AudioClip>;
    static Handle Load(const std::string& path);
};
template <> struct AssetTraits<engine::Texture2D> {
    // Without the render module in the build: nullptr and an error line.
    using Handle = std::shared_ptr<engine::Texture2D>;
    static Handle Load(const std::string& path);
};

class AssetLoader : public pellum::common::MBSingleton<AssetLoader> {
public:
    using SceneCallback = std::function<void(engine::SceneObject*)>;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The resource at path + name, or empty; nothing is logged. Templates go
    // through OnFitDevice.
    template <class T>
    typename AssetTraits<T>::Handle LoadAsset(const std::string& name, const std::string& path);
    // The same load, run by the next drain pass; `callback` gets the result.
    template <class T>
    void LoadAssetAsy(const std::string& name, const std::string& path,
                      std::function<void(typename AssetTraits<T>::Handle)> callback);

    // The text asset path + "PreloadList" read as a JSON array; each entry's
    // text form (strings as they are, other values as JSON). Nothing, with
    // an error line, when the list is missing or not an array.
    std::optional<std::vector<std::string>> GetPreloadList(const std::string& path);

    // Loads the scene `fileName` asynchronously (added to the loaded scenes
    // when additive, replacing them otherwise), waits for it, then calls
    // callBack with nullptr. A scene that is not found is logged by the
    // engine; callBack is still called.
    engine::Routine LoadScene(std::string fileName, bool additive, SceneCallback callBack);
    // Does nothing: the next single load replaces the scene.
    void UnLoadScene(const std::string& fileName);

    // Shared pack GetCachedAssetUrl("/Scene/" + fileName) into the shared
    // cache, unless already there. callBack is never called.
    engine::Routine LoadCachedShared(std::string fileName, SceneCallback callBack);
    // The "_tex", "_shader" and "_prefab" shared packs, then the scene pack
    // "/Scene/" + fileName and the scene of that name from it; callBack(nullptr)
    // once it is loaded. A failed download is logged and ends without callBack.
    engine::Routine LoadCachedScene(std::string fileName, bool additive, SceneCallback callBack);
    // Unloads every shared pack with the objects loaded from it.
    void ClearSharedAsset();
    bool HasSharedAsset(const std::string& fileName) const { return _sharedAssetCache.count(fileName) != 0; }

    // Pack GetCachedAssetUrl(shortUrl); callBack gets its main asset. The
    // pack stays loaded. A failed download is logged; no callBack.
    engine::Routine LoadCachedAsset(std::string shortUrl, std::function<void(std::shared_ptr<PackAsset>)> callBack);
    // Pack file GetStreamingAssetUrl(shortUrl) of the app package; callBack
    // gets the finished download. A failed read is logged; no callBack.
    engine::Routine LoadStreamingAsset(std::string shortUrl,
                                       std::function<void(std::shared_ptr<AssetDownload>)> callBack);
    // Pack GetWWWAssetPath(shortUrl, "assetbundle") from the download base
    // URL; callBack always gets the download (its Error() tells failure).
    engine::Routine LoadWWWAsset(std::string shortUrl, std::function<void(std::shared_ptr<AssetDownload>)> callBack);
    // Text urlRoot + shortUrl + ".txt?" + a fresh GUID. callBack gets the
    // text, or "error" when the download failed or when nothing at all had
    // arrived kStallTimeout seconds of scaled game time after the start (a
    // download that has received data is waited for until it ends).
    engine::Routine LoadWWWText(std::string shortUrl, std::function<void(const std::string&)> callBack);
    static constexpr float kStallTimeout = 4.f;

    // Blocking reads of app-package files ("/SdkConfig.json"); empty text /
    // nullptr when the file is missing or refused.
    std::string LoadStreamText(const std::string& shortUrl);
    std::shared_ptr<engine::Texture2D> LoadStreamTexture(const std::string& shortUrl);

    // The text asset "AssetBundles/" + fileName holds a pack; its asset
    // "mainAsset" (else its main asset) is instantiated when it is a
    // template, then the pack is unloaded keeping it. callBack is never called.
    engine::Routine LoadLocalBytesAsset(std::string fileName, SceneCallback callBack);

    // When engine::SystemInfo::GraphicsDeviceName() is exactly "adreno 205",
    // swaps the cutout shaders of every renderer's own materials under obj
    // (inactive objects included) for plain ones.
    static void OnFitDevice(engine::SceneObject* obj);
    // Re-binds every shared material under obj to the shader of its name.
    static void OnFixedShader(engine::SceneObject* obj);

    // "/" + path + name.
    std::string GetPatchPath(const std::string& name, const std::string& path) const { return "/" + path + name; }

    size_t PendingLoadCount() const { return _loadCache.size(); }

private:
    engine::Routine OnLoadAssetAsy();

    std::deque<std::function<void()>> _loadCache;
    std::map<std::string, std::shared_ptr<AssetPack>> _sharedAssetCache;
    engine::RoutineHandle drain_;
};

// ---- templates ----

template <class T>
typename AssetTraits<T>::Handle AssetLoader::LoadAsset(const std::string& name, const std::string& path) {
    auto result = AssetTraits<T>::Load(path + name);
    if constexpr (std::is_same_v<T, engine::SceneObject>) OnFitDevice(result);
    return result;
}

template <class T>
void AssetLoader::LoadAssetAsy(const std::string& name, const std::string& path,
                               std::function<void(typename AssetTraits<T>::Handle)> callback) {
    _loadCache.push_back([this, name, path, callback = std::move(callback)] {
        auto result = LoadAsset<T>(name, path);
        if (callback) callback(result);
    });
}

}  // namespace orvane::indiegame
