/*
 * Records an object's local placement when it wakes and restores it on return to the pool.
 */
#include "assets/AssetPoolingItem.h"

#include "engine/core/Transform.h"

namespace orvane::indiegame {

void AssetPoolingItem::Awake() {
    engine::Transform* t = GetTransform();
    defaultPosition = t->LocalPosition();
    defaultEulerAngles = t->LocalEulerAngles();
    defaultScale = t->LocalScale();
}

void AssetPoolingItem::Reset(engine::Transform* parent) {
    engine::Transform* t = GetTransform();
    t->SetParent(parent, true);
    // Set after SetParent, whose world-keeping move would otherwise recompute these local values.
    t->SetLocalPosition(defaultPosition);
    t->SetLocalEulerAngles(defaultEulerAngles);
    t->SetLocalScale(defaultScale);
}

}  // namespace orvane::indiegame
