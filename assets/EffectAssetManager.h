#pragma once
// The pool of visual effects ("Effect/"). InitPool pools one copy of every
// template named in "Effect/PreloadList"; other effects are loaded on
// demand and destroyed, not pooled, when released.
//
// CreateEffect places an effect and calls back: at once, in the caller's
// frame, for a pooled name; on a later frame (after the deferred load) for
// another one; never when the template does not exist.
#include "assets/AssetPoolingBase.h"

#include "engine/math/Vector.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace orvane::indiegame {

class EffectAssetManager : public AssetPoolingBase<EffectAssetManager> {
public:
    using EffectCallback = std::function<void(engine::SceneObject*)>;

    std::string AssetPath() const override { return "Effect/"; }
    void InitPool(int minCount) override;

    // At a world position, world rotation identity, at the scene root.
    void CreateEffect(const std::string& name, engine::Vector3 pos, EffectCallback callback);
    // Under `parent` (world placement kept), local rotation identity.
    void CreateEffect(const std::string& name, engine::Transform* parent, EffectCallback callback);
    // Under the descendant of `player` (itself included) named by the
    // decimal text of pmp, or under `player` without one; local zero.
    void CreateEffect(const std::string& name, int pmp, engine::Transform* player, EffectCallback callback);
    void CreateEffectBase(const std::string& name, EffectCallback callback, std::optional<engine::Vector3> position,
                          engine::Transform* parent, std::optional<int> mount);
    void OnCreateEffect(engine::SceneObject* obj, const std::string& name, const EffectCallback& callback,
                        std::optional<engine::Vector3> position, engine::Transform* parent,
                        std::optional<int> mount);

    // Pooled names go back to the pool, others are destroyed.
    void DestroyEffect(engine::SceneObject* obj);
    // The same after t seconds of scaled game time (a hub timer).
    void DestroyEffect(engine::SceneObject* obj, float t);

private:
    void OnPreloaded(engine::SceneObject* obj, const std::string& name);
};

}  // namespace orvane::indiegame
