#pragma once
// Builds characters from the root template "BaseNode" and a model from
// "Player/"; characters are not pooled. The local player's classes
// (behaviour, pawn, receiver, path finder, animation controller) are added
// by their registered full names, so this works with whatever module
// registers them.
#include "assets/AssetPoolingBase.h"

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace orvane::indiegame {

class PlayerAssetManager : public AssetPoolingBase<PlayerAssetManager> {
public:
    // The layer of the local player (LayerDefine_C.LocalPlayer).
    static constexpr int kLocalPlayerLayer = 9;
    // Added to the local player before the `appends`.
    static inline const std::string kAnimationControllerType = "orvane.indiegame.AnimationController";

    std::string AssetPath() const override { return "Player/"; }

    engine::SceneObject* LocalPlayerObj() const { return localPlayerObj_.Get(); }
    void SetLocalPlayerObj(engine::SceneObject* obj);

    // A "BaseNode" copy named `name` holding a copy of "Player/<name>" at
    // local zero, identity, scale one; both trees on `layer`. A missing
    // template is logged as a warning; an empty base node stands in for a
    // missing "BaseNode", and a missing model leaves the base node empty.
    engine::SceneObject* CreatePlayer(const std::string& name, int layer);
    // Hands parsing the templates CreatePlayer(name) reads to the
    // background thread, for a creation that comes soon (the first one parses a large
    // model); the creation is the same either way.
    void Prefetch(const std::string& name);
    // CreatePlayer(name, 9), kept across scene loads (DontDestroy), placed at
    // the origin, then the animation controller and one component per full
    // type name in `appends`, in order. An unregistered name is logged and
    // skipped.
    engine::SceneObject* CreateLocalPlayer(const std::string& name, const std::vector<std::string>& appends);

    // The first component of T on LocalPlayerObj, cached on first success.
    template <class T>
    T* GetLocalPlayer() {
        if (!localPlayer && localPlayerObj_) localPlayer = localPlayerObj_->GetComponent<T>();
        return dynamic_cast<T*>(localPlayer.Get());
    }

    // Cached behaviour of the local player.
    engine::Ref<engine::Component> localPlayer;

private:
    engine::Ref<engine::SceneObject> localPlayerObj_;
};

}  // namespace orvane::indiegame
