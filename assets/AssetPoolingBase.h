#pragma once
// Object pools: a pool is a component that keeps inactive copies of scene
// objects under its own object, queued by object name, and hands them out
// again instead of instantiating anew. Main thread only.
//
// Invariant: every queued item has inPool true, an inactive object named
// like its queue, and the pool's object as parent. PullOutPool never
// empties a queue: with one item left, that item stays as the pattern and a
// copy of it is handed out (the single-item rule), so a queue of one gives
// any number of objects and every return grows it by one.
//
// AssetPoolingBase<T> adds the per-kind singleton: T::Instance() is the
// registered pool of kind T, found in the loaded scenes or created on a new
// object "Singleton of <full type name of T>". The pools do not make their
// objects persistent; the first scene provides persistent pool objects.
#include "assets/AssetPoolingItem.h"

#include "framework/TypeNames.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

namespace orvane::indiegame {

// What every pool kind shares; AssetPoolingBase<T> is the one to derive from.
class AssetPoolingCore : public engine::Component {
public:
    virtual std::string ToString() const { return "[AssetPoolingBase]"; }
    // Folder of the pool's templates in the resource store ("Effect/").
    virtual std::string AssetPath() const { return ""; }
    // Base: Clear(). Subclasses call it first, then fill the pool.
    virtual void InitPool(int minCount);
    // Copies to pre-create for one template.
    virtual int PoolMinCount(const std::string& name) { return 1; }
    // Empties the queues and destroys every child object of the pool's
    // object (at the end of the frame).
    virtual void Clear();

    // A deferred load of AssetPath() + name (AssetLoader::LoadAssetAsy);
    // callback gets the template or nullptr on a later frame.
    void GetAsset(const std::string& name, std::function<void(engine::SceneObject*)> callback);
    // Returns an object to its queue: re-parented under the pool with its
    // default local placement, deactivated. Refuses (with a log line) an
    // empty item and one already in the pool.
    void PushInPool(AssetPoolingItem* go);
    // An object of that name, active, inPool false. Callers test
    // IsPoolingObject first; nullptr with an error line otherwise.
    AssetPoolingItem* PullOutPool(const std::string& name);
    // A queue exists for the name, empty or not.
    bool IsPoolingObject(const std::string& name) const { return itemCache.count(name) != 0; }
    // Items queued under `name` (0 without a queue).
    size_t PooledCount(const std::string& name) const;

protected:
    std::map<std::string, std::deque<engine::Ref<AssetPoolingItem>>> itemCache;
};

template <class T>
class AssetPoolingBase : public AssetPoolingCore {
public:
    static T* Instance() {
        if (!m_Instance) {
            m_Instance = engine::SceneObject::FindObjectOfType<T>();
            if (!m_Instance) {
                engine::SceneObject* go =
                    engine::SceneObject::Create("Singleton of " + pellum::common::FullTypeNameOf<T>());
                m_Instance = go->AddComponent<T>();
            }
        }
        return m_Instance.Get();
    }

    void Awake() override {
        if (!m_Instance) m_Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {}
    void OnApplicationQuit() override { m_Instance.Reset(); }

protected:
    static inline engine::Ref<T> m_Instance;
};

}  // namespace orvane::indiegame
