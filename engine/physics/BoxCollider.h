#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space: `center` and full `size`, both scaled
// by the object's scale.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    Bounds WorldBounds() const override;
};

}  // namespace engine
