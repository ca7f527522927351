#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the local `center`; `radius` is scaled by the largest
// axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Bounds WorldBounds() const override;
};

}  // namespace engine
