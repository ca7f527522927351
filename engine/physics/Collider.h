#pragma once
// Collision volumes. A collider takes part in physics while it is enabled
// and its object is active in the hierarchy; the physics system
// (PhysicsSystem.h) keeps its Bullet twin in step with the object's
// transform, layer and fields.
//
// Shapes follow the object's world position and rotation; its lossy scale
// scales the shape (a sphere by the largest axis). Fields may be changed at
// any time: the change is picked up at the next sync (each fixed step and
// the first query of each frame, or Physics::SyncTransforms()).
//
// Notices (sent with SceneObject::SendMessage to the colliders' objects,
// once per fixed step, from Bullet's contact manifolds):
//   "OnTriggerEnter" / "OnTriggerExit"     std::any holding engine::Collider*
//                                          (the OTHER collider)
//   "OnCollisionEnter" / "OnCollisionExit" std::any holding engine::Collision
// Rules:
//   - a pair notifies only when at least one side moves: it is a
//     CharacterController or it belongs to an object with a Rigidbody (on the
//     object or an ancestor). Static-static pairs never notify.
//   - a pair is a trigger pair when either side isTrigger, else a contact.
//   - colliders of the same object, or under the same Rigidbody /
//     CharacterController object, never pair with each other.
//   - the layer collision matrix (Physics::IgnoreLayerCollision) applies;
//     by default every layer pairs with every layer.
//   - both objects get the notice: first the collider with the lower
//     instance id, then the other. Per step, exits go out before enters,
//     each in order of the pair's instance ids.
//   - no fixed step runs while the time scale is 0, so nothing is noticed
//     then; pairs keep their state and resume when time runs again.
//   - a collider disabled, deactivated or destroyed while touching sends
//     its exit notices at once (from its OnDisable), to both objects, also
//     to one that is going inactive (not to one being destroyed).
//   - turning isTrigger on or off while touching gives the old kind's exit
//     and the new kind's enter at the next step.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct PhysicsBody;

class Collider : public Component {
public:
    ~Collider() override;

    // Triggers report enter/exit and never block a character controller.
    bool isTrigger = false;

    // World axis-aligned box around the shape (computed from the fields
    // and the transform, also while disabled).
    virtual Bounds WorldBounds() const = 0;
    // The Rigidbody on this object or the nearest ancestor, or nullptr.
    Rigidbody* AttachedRigidbody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    PhysicsSystem* System() const { return system_; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // the system this collider is registered with
    PhysicsBody* body_ = nullptr;      // owned by the system
};

// Contact payload of "OnCollisionEnter" / "OnCollisionExit".
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Vector3 point;                 // deepest contact, on the other collider's surface (zero on exit)
    Vector3 normal;                // from the other collider towards the receiver (zero on exit)
};

}  // namespace engine
