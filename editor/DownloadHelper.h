#pragma once
// DownloadHelper: loads the scene and the item models the level editor
// works on, from the built-in resources (localLoad, the default) or from a
// development server (urlRoot, the build setting LEVEL_EDITOR_URL_ROOT,
// empty by default). Server files are the game's asset packs:
//   urlRoot + "/Scene/" + name + extName      a pack holding the scene
//   urlRoot + "/Building/" + name + extName   a pack whose main asset is the model
// fetched through the game's download path (AssetDownload).
//
// Start, and enabling while a scene other than lastLevelName is asked for:
// LoadScene(currentScene). LoadScene(name, callback): ignores ""; drops a
// running download (a finished pack is unloaded, keeping what was loaded),
// stops every routine, forgets the queued model requests and starts the
// scene load: isLoading; the scene is loaded in single mode and waited for;
// then isLoading clears, lastLevelName = name, callback(), and the model
// requests made meanwhile are served. A failed
// download logs its error, clears isLoading and ends (no callback).
// LoadItem(name, callback): ignores ""; loads now when nothing is loading,
// else queues; queued requests are served in request order by the same
// routine before it frees the loader. A built-in model is the template
// "Interact/" + name (item models live there; a template found at the bare
// name, the model folder being the resource root, is taken first); a
// missing one passes nullptr. A server model that fails to download logs
// the error and passes nullptr. The callback's object is valid for that
// call only.
// Names holding "/", "\" or ".." are refused with an error: they would
// leave the model and scene folders.
//
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
}
namespace orvane::indiegame {
class AssetDownload;
}

namespace pellum::levelmaker {

class DownloadHelper : public engine::Component {
public:
    using ModelCallback = std::function<void(engine::SceneObject*)>;
    struct LoadData {
        std::string name;
        ModelCallback callback;
    };

    std::string url;
    std::string urlRoot;
    std::string extName = ".assetbundle";
    bool isLoading = false;
    bool localLoad = true;
    std::string currentScene;
    std::shared_ptr<orvane::indiegame::AssetDownload> www;
    std::string lastLevelName;
    std::deque<LoadData> downloadCache;

    DownloadHelper();

    void Start() override;
    void OnEnable() override;

    void LoadScene(const std::string& name, std::function<void()> callback);
    void LoadItem(const std::string& name, ModelCallback callback);
    std::string GetBackground() const { return {}; }

private:
    engine::Routine SceneLoad(std::string name, std::function<void()> callback);
    engine::Routine ModelLoad(LoadData first);
    engine::Routine LoadOneModel(const LoadData& request);
    bool started_ = false;
};

// Whether `name` may be used as a scene or model name (see above).
bool IsPlainAssetName(const std::string& name);

}  // namespace pellum::levelmaker
