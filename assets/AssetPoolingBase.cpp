/*
 * Keeps inactive scene objects in queues keyed by object name and hands them out on request.
 * PushInPool files an object under its name, and PullOutPool takes one back or copies the last one
 * left. The inPool flag changes only in these two methods and guards against double returns.
 */
#include "assets/AssetPoolingBase.h"

#include "assets/AssetLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <vector>

namespace orvane::indiegame {

void AssetPoolingCore::InitPool(int) { Clear(); }

void AssetPoolingCore::Clear() {
    // The queues go first, so nothing can be pulled while its object waits for destruction.
    // Objects handed out but still parented here are destroyed too; those moved elsewhere survive.
    itemCache.clear();
    std::vector<engine::Transform*> children = GetTransform()->Children();
    for (engine::Transform* c : children) engine::SceneObject::Destroy(c->Owner());
}

void AssetPoolingCore::GetAsset(const std::string& name, std::function<void(engine::SceneObject*)> callback) {
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) return;  // the app is quitting
    loader->LoadAssetAsy<engine::SceneObject>(name, AssetPath(), std::move(callback));
}

void AssetPoolingCore::PushInPool(AssetPoolingItem* go) {
    if (!go || !go->IsAlive()) {
        engine::Log::Error("Push Null Object Into Pool!");
        return;
    }
    // Queued twice, one object could be handed to two callers.
    if (go->inPool) {
        engine::Log::Warning("Pushed Object Is Already In Pool!");
        return;
    }
    // The key is the object's current name, and a first push creates the queue that
    // IsPoolingObject looks for.
    itemCache[go->Owner()->Name()].push_back(engine::Ref<AssetPoolingItem>(go));
    go->Reset(GetTransform());
    go->Owner()->SetActive(false);
    go->inPool = true;
}

AssetPoolingItem* AssetPoolingCore::PullOutPool(const std::string& name) {
    auto it = itemCache.find(name);
    if (it == itemCache.end()) {
        engine::Log::Error("PullOutPool: \"" + name + "\" is not pooled in " + SimpleTypeName() +
                           "; test IsPoolingObject first");
        return nullptr;
    }
    std::deque<engine::Ref<AssetPoolingItem>>& queue = it->second;
    // Items destroyed by someone else while queued are forgotten.
    std::erase_if(queue, [](const engine::Ref<AssetPoolingItem>& r) { return !r; });
    if (queue.empty()) {
        engine::Log::Error("PullOutPool: every pooled \"" + name + "\" of " + SimpleTypeName() +
                           " has been destroyed outside the pool");
        return nullptr;
    }
    AssetPoolingItem* result = nullptr;
    // With three queued, two pulls leave one and the third pull copies it; returning all three
    // then makes four.
    if (queue.size() == 1) {
        AssetPoolingItem* pattern = queue.front().Get();
        engine::SceneObject* copy =
            engine::SceneObject::Instantiate(pattern->Owner(), pattern->GetTransform()->Parent());
        // Without the queue's name, the copy would be filed elsewhere on its return.
        copy->SetName(name);
        result = copy->GetComponent<AssetPoolingItem>();
        if (!result) result = copy->AddComponent<AssetPoolingItem>();
    } else {
        result = queue.front().Get();
        queue.pop_front();
    }
    result->Owner()->SetActive(true);
    result->inPool = false;
    return result;
}

size_t AssetPoolingCore::PooledCount(const std::string& name) const {
    auto it = itemCache.find(name);
    if (it == itemCache.end()) return 0;
    size_t n = 0;
    for (const auto& r : it->second)
        if (r) ++n;
    return n;
}

}  // namespace orvane::indiegame
