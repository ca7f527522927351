#pragma once
// A body that moves. The engine runs no dynamics: a rigid body does not fall
// or bounce; it is moved by its transform (scripts, tweens, navigation
// agents). What it does is mark the colliders on its object and on the
// object's descendants as moving, so they report trigger and contact
// notices with static colliders (see Collider.h). `useGravity`, `mass` and
// `isKinematic` are kept for content and scripts but change nothing.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody final : public Component {
public:
    float mass = 1.f;
    bool useGravity = true;
    bool isKinematic = false;

    // Moves the object (teleport; notices come from the next fixed step).
    void MovePosition(Vector3 position);
};

}  // namespace engine
