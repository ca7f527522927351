#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around the local `center` along a local axis (`direction`:
// 0 = x, 1 = y, 2 = z). `height` is the full length including both caps;
// a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    Bounds WorldBounds() const override;
};

}  // namespace engine
