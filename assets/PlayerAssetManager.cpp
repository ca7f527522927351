/*
 * Builds characters by hanging a model copy under a root node copied from a shared template.
 * CreateLocalPlayer builds on CreatePlayer, then turns the result into the one object that
 * LocalPlayerObj returns. Prefetch touches the same two templates beforehand and creates nothing.
 */
#include "assets/PlayerAssetManager.h"

#include "engine/resources/Resources.h"

#include "assets/AssetLoader.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace orvane::indiegame {

namespace {
void Missing(const std::string& path, const engine::Component* pool) {
    engine::Log::Warning("Not Find Resource \"" + path + "\" In " + pool->TypeName() + ".");
}
}  // namespace

void PlayerAssetManager::SetLocalPlayerObj(engine::SceneObject* obj) {
    localPlayerObj_ = obj;
    // The cached component belongs to the previous player; clearing it makes the next
    // GetLocalPlayer search the new object.
    localPlayer.Reset();
}

void PlayerAssetManager::Prefetch(const std::string& name) {
    engine::Resources::PrefetchJson("BaseNode");
    engine::Resources::PrefetchJson(AssetPath() + name);
}

engine::SceneObject* PlayerAssetManager::CreatePlayer(const std::string& name, int layer) {
    AssetLoader* loader = AssetLoader::Instance();
    engine::SceneObject* baseTemplate = loader ? loader->LoadAsset<engine::SceneObject>("BaseNode", "") : nullptr;
    engine::SceneObject* baseNode = nullptr;
    // Without a loader both templates count as missing, so the caller still gets a named, empty
    // node.
    if (baseTemplate) {
        baseNode = engine::SceneObject::Instantiate(baseTemplate);
    } else {
        Missing("BaseNode", this);
        baseNode = engine::SceneObject::Create(name);
    }
    engine::SceneObject* model = loader ? loader->LoadAsset<engine::SceneObject>(name, AssetPath()) : nullptr;
    if (model) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(model, baseNode->GetTransform());
        engine::Transform* t = copy->GetTransform();
        // Clears whatever offset, turn or scale the template's root was saved with.
        t->SetLocalPosition(engine::Vector3(0, 0, 0));
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->SetLocalScale(engine::Vector3(1, 1, 1));
    } else {
        Missing(AssetPath() + name, this);
    }
    // Runs after the model is attached, so that the recursion reaches the model too.
    baseNode->SetLayerRecursively(layer);
    baseNode->SetName(name);
    return baseNode;
}

engine::SceneObject* PlayerAssetManager::CreateLocalPlayer(const std::string& name,
                                                           const std::vector<std::string>& appends) {
    engine::SceneObject* player = CreatePlayer(name, kLocalPlayerLayer);
    player->AddComponent<pellum::common::DontDestroy>();
    // Registered before the components below are added, so one that asks for LocalPlayerObj
    // meanwhile gets this player.
    SetLocalPlayerObj(player);
    player->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    player->AddComponent(kAnimationControllerType);
    for (const std::string& type : appends) player->AddComponent(type);
    return player;
}

}  // namespace orvane::indiegame
