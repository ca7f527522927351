#pragma once
// Scenes own root objects. Besides loaded level scenes there are two
// special ones: the keep-alive scene (objects kept across single loads) and
// the asset scene, which holds templates loaded from content; objects there
// never receive steps and are only copied.
#include "engine/codec/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    bool IsKeepAlive() const { return keepAlive_; }
    bool IsAssetScene() const { return asset_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    bool keepAlive_ = false;
    bool asset_ = false;
    std::vector<SceneObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load spread over frames. Loads finish after a fixed
// number of frames so runs repeat.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool succeeded = false;
};

class SceneManager {
public:
    static constexpr int kAsyncLoadFrames = 3;

    // Loads at once. Single mode first destroys every loaded scene's objects
    // except the keep-alive ones. A missing scene logs an error, leaves the
    // loaded scenes alone and returns nullptr.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool UnloadScene(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int SceneCount();             // loaded scenes, not counting the special ones
    static Scene* GetSceneAt(int index);
};

}  // namespace engine
