/*
 * Creates visual effects from pooled copies where a queue exists and from a freshly loaded
 * template otherwise. InitPool requests the preload list, and OnPreloaded fills the queues as the
 * templates arrive on later frames. The CreateEffect overloads all pass through CreateEffectBase
 * to OnCreateEffect, which places the object and runs the callback. DestroyEffect reverses this by
 * name: back into the queue if there is one, destroyed if not.
 */
#include "assets/EffectAssetManager.h"

#include "assets/AssetLoader.h"

#include "framework/CustomerUpdateMono.h"
#include "framework/Helper.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace orvane::indiegame {

void EffectAssetManager::InitPool(int minCount) {
    AssetPoolingBase<EffectAssetManager>::InitPool(minCount);
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) return;
    auto list = loader->GetPreloadList(AssetPath());
    if (!list) return;  // logged by the loader; the pool stays empty
    // The loads finish after this method returns, so each callback checks through a Ref that the
    // pool still exists.
    engine::Ref<EffectAssetManager> self(this);
    for (const std::string& name : *list)
        GetAsset(name, [self, name](engine::SceneObject* obj) {
            if (self) self->OnPreloaded(obj, name);
        });
}

void EffectAssetManager::OnPreloaded(engine::SceneObject* obj, const std::string& name) {
    if (!obj) {
        engine::Log::Warning("Not Find Resource In " + SimpleTypeName());
        return;
    }
    // The number of copies is decided per template here; InitPool's minCount plays no part in it.
    int count = PoolMinCount(name);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(obj);
        // PushInPool files by object name, so the copy must carry the template's name to land in
        // the right queue.
        copy->SetName(obj->Name());
        AssetPoolingItem* item = copy->GetComponent<AssetPoolingItem>();
        if (!item) item = copy->AddComponent<AssetPoolingItem>();
        PushInPool(item);
    }
}

void EffectAssetManager::CreateEffect(const std::string& name, engine::Vector3 pos, EffectCallback callback) {
    // The optional arguments select the placement: a position alone, a parent alone, or a parent
    // with a mount number.
    CreateEffectBase(name, std::move(callback), pos, nullptr, std::nullopt);
}

void EffectAssetManager::CreateEffect(const std::string& name, engine::Transform* parent, EffectCallback callback) {
    CreateEffectBase(name, std::move(callback), std::nullopt, parent, std::nullopt);
}

void EffectAssetManager::CreateEffect(const std::string& name, int pmp, engine::Transform* player,
                                      EffectCallback callback) {
    CreateEffectBase(name, std::move(callback), std::nullopt, player, pmp);
}

void EffectAssetManager::CreateEffectBase(const std::string& name, EffectCallback callback,
                                          std::optional<engine::Vector3> position, engine::Transform* parent,
                                          std::optional<int> mount) {
    if (IsPoolingObject(name)) {
        // This path runs the callback before CreateEffect returns, while the loading path below
        // runs it on a later frame. Callers must cope with both.
        if (AssetPoolingItem* item = PullOutPool(name))
            OnCreateEffect(item->Owner(), name, callback, position, parent, mount);
        return;
    }
    engine::Ref<EffectAssetManager> self(this);
    engine::Ref<engine::Transform> parentRef(parent);
    // An empty parentRef alone could mean either that no parent was given or that it has been
    // destroyed since; this flag tells the two apart.
    bool hadParent = parent != nullptr;
    GetAsset(name, [self, name, callback, position, parentRef, hadParent, mount](engine::SceneObject* tmpl) {
        if (!tmpl || !self) return;
        // A parent destroyed while the template loaded: the effect would
        // have gone with it.
        if (hadParent && !parentRef) return;
        // This instance does not create a queue, so the next request for the name loads again
        // unless preloading has filled one meanwhile.
        engine::SceneObject* obj = engine::SceneObject::Instantiate(tmpl);
        self->OnCreateEffect(obj, name, callback, position, parentRef.Get(), mount);
    });
}

void EffectAssetManager::OnCreateEffect(engine::SceneObject* obj, const std::string&, const EffectCallback& callback,
                                        std::optional<engine::Vector3> position, engine::Transform* parent,
                                        std::optional<int> mount) {
    engine::Transform* t = obj->GetTransform();
    // A position wins over a parent and detaches the effect from the pool's object. With neither,
    // the object stays under its current parent.
    if (position) {
        t->SetParent(nullptr, true);
        t->SetPosition(*position);
        t->SetRotation(engine::Quaternion::Identity());
    } else if (parent && !mount) {
        t->SetParent(parent, true);
        // Only the rotation is reset; the position still follows from the world placement kept by
        // SetParent.
        t->SetLocalRotation(engine::Quaternion::Identity());
    } else if (parent && mount) {
        // Mount 3 looks for a child named "3" and falls back to the parent itself if there is
        // none.
        engine::Transform* point = pellum::common::Helper::FindChildByName(parent, std::to_string(*mount));
        t->SetParent(point ? point : parent, true);
        t->SetLocalPosition(engine::Vector3(0, 0, 0));
        t->SetLocalRotation(engine::Quaternion::Identity());
    }
    if (callback) callback(obj);
}

void EffectAssetManager::DestroyEffect(engine::SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // The name decides, so an effect renamed while in use would miss its queue and be destroyed.
    if (IsPoolingObject(obj->Name()))
        PushInPool(obj->GetComponent<AssetPoolingItem>());
    else
        engine::SceneObject::Destroy(obj);
}

void EffectAssetManager::DestroyEffect(engine::SceneObject* obj, float t) {
    auto* hub = pellum::common::CustomerUpdateMono::Instance();
    if (!hub) return;
    engine::Ref<EffectAssetManager> self(this);
    // If the effect is destroyed before the delay ends, the Ref yields null and the immediate
    // overload returns at its first check.
    engine::Ref<engine::SceneObject> target(obj);
    hub->SetTimer(t, [self, target] {
        if (self) self->DestroyEffect(target.Get());
    });
}

}  // namespace orvane::indiegame
