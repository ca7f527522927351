#pragma once
// The engine instance: owns every scene object, the scenes, time, the
// routine scheduler and the frame loop. One engine is current at a time
// (tests make a fresh one per case). Main thread only.
//
// One frame (RunFrame):
//   1. time advances; systems' FrameBegin (input, pending async loads)
//   2. queued Start calls
//   3. fixed steps while the accumulator holds 0.02 s of game time:
//        FixedUpdate, then systems' FixedStep (physics, triggers)
//   4. Update
//   5. routines and invokes resume
//   6. LateUpdate; systems' AfterLateUpdate
//   7. systems' Render
//   8. end-of-frame routines; systems' EndOfFrame (screenshots)
//   9. deferred destruction; memory of destroyed objects released
#include "engine/core/Component.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
struct TypeInfo;

struct EngineConfig {
    // Fixed frame step (headless): every frame advances game and real time
    // by exactly frameStep, and the wall clock is virtual.
    bool fixedFrameStep = true;
    double frameStep = 1.0 / 60.0;
    // Virtual wall clock start (Unix seconds); derived from --seed.
    double virtualClockStart = 1767225600.0;  // 2026-01-01T00:00:00Z
};

// Hooks for engine modules (physics, render, input, audio...). Called in
// the frame order above, in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FrameBegin() {}
    virtual void FixedStep() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // An object is about to be destroyed (components still present).
    virtual void ObjectDestroying(SceneObject*) {}
    virtual void ComponentDestroying(Component*) {}
    virtual void SceneLoaded(Scene*) {}
    virtual void SceneUnloading(Scene*) {}
};

// Where scenes and templates come from (the resource store provides it).
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::shared_ptr<const JsonValue> SceneJson(const std::string& name) = 0;
    virtual std::shared_ptr<const JsonValue> TemplateJson(const std::string& path) = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // Asserts with a message when no engine exists.
    static Engine& Get();

    void RunFrame();
    // Real-time mode: the caller measures the frame's real duration.
    void RunFrame(double realDelta);
    void RunFrames(int n);

    // Application notices. Quit sends OnApplicationQuit to every live
    // component once; later calls do nothing.
    void SendApplicationPause(bool paused);
    // Destroys every object of every scene with its normal steps (the app
    // does this at the end of a run, while devices still exist).
    void DestroyAllObjects();
    void SendApplicationQuit();
    bool HasQuit() const { return quitSent_; }
    // Ends the run after this frame. A non-zero status becomes the
    // process's exit status (the first one given is kept).
    void RequestQuit(int exitStatus = 0) {
        quitRequested_ = true;
        if (exitStatus_ == 0) exitStatus_ = exitStatus;
    }
    bool QuitRequested() const { return quitRequested_; }
    int ExitStatus() const { return exitStatus_; }

    TimeState& TimeData() { return time_; }
    const EngineConfig& Config() const { return config_; }
    RoutineScheduler& Routines() { return *routines_; }
    double WallClock() const;

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    void SetContentSource(ContentSource* source) { content_ = source; }
    ContentSource* Content() const { return content_; }

    // Scenes.
    Scene* ActiveScene();
    Scene* KeepAliveScene() { return keepAlive_.get(); }
    Scene* AssetScene() { return assets_.get(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    Scene* LoadScene(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    bool UnloadScene(const std::string& name);
    bool SetActiveScene(Scene* s);
    Scene* CreateScene(const std::string& name);

    // Objects (used by SceneObject's statics).
    SceneObject* NewObject(const std::string& name, Scene* scene, Transform* parent);
    SceneObject* Instantiate(const SceneObject* source, Transform* parent, Scene* scene,
                             const Vector3* worldPos = nullptr, const Quaternion* worldRot = nullptr);
    // Builds an object hierarchy from the template form; in the asset scene
    // nothing runs. Nested {"template": path} nodes are built from content.
    SceneObject* BuildFromJson(const JsonValue& json, Scene* scene, Transform* parent);
    // Builds (once) and returns the asset-scene object of a content template.
    // A template that contains itself (directly or through others) is an
    // error: the inner node is left an empty object.
    SceneObject* LoadTemplate(const std::string& path);
    void ClearTemplateCache();
    void DestroyDeferred(Object* obj, float delay);
    void DestroyNow(Object* obj);
    // Every object of the loaded scenes in load order, then of the
    // keep-alive scene; depth-first in child order.
    void CollectObjects(std::vector<SceneObject*>& out, bool includeInactive);

    // Lifecycle plumbing.
    void RefreshComponent(Component* c);
    void PropagateActive(SceneObject* root);
    void ScheduleInvoke(Component* c, const std::string& name, float delay, float rate);
    void CancelInvoke(const Component* c, const std::string* name);
    bool IsInvoking(const Component* c, const std::string& name) const;
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Transform;
    void AdvanceTime(double realDelta);
    void RunStarts();
    void RunTick(int list);
    void RegisterTick(Component* c);
    void UnregisterTick(Component* c);
    void RunInvokes();
    void RunDeferredDestroys();
    void ProcessAsyncLoads();
    void DestroyComponentNow(Component* c);
    // Every awoken component of the loaded and kept scenes, as references
    // (the notices sent to them may destroy some).
    std::vector<Ref<Component>> AwokenComponents();
    void DestroyObjectNow(SceneObject* o);
    void DetachRoot(SceneObject* o);
    Scene* DoLoadScene(const std::string& name, LoadSceneMode mode, const JsonValue& json);

    EngineConfig config_;
    TimeState time_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<EngineSystem*> systems_;
    ContentSource* content_ = nullptr;

    std::unordered_map<int, std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
    std::unique_ptr<Scene> keepAlive_, assets_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::unordered_map<std::string, Ref<SceneObject>> templateCache_;
    // Templates being built: one met again inside itself is a loop.
    std::vector<std::string> templatesBuilding_;

    std::vector<Component*> ticks_[3];
    bool ticksDirty_[3] = {false, false, false};
    int tickDepth_[3] = {0, 0, 0};
    std::vector<Ref<Component>> startQueue_;

    struct InvokeEntry {
        Ref<Component> target;
        const Component* key;
        std::string name;
        double next;
        float rate;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;

    struct PendingDestroy {
        Ref<Object> target;
        double at;  // game time
    };
    std::vector<PendingDestroy> pendingDestroy_;

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
        bool unload = false;
    };
    std::vector<PendingLoad> pendingLoads_;

    bool quitSent_ = false;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    int buildDepth_ = 0;  // while > 0, no lifecycle steps run
};

}  // namespace engine
