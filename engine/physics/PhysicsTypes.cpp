/*
 * Links each physics component type to a string name and binds its fields to C++ members, so code
 * that knows only the names can reach the values. The base collider goes in first and the collider
 * types that follow name it as their parent, while Rigidbody goes in without one. Nothing is kept
 * here; all results land in the shared type registry.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/FieldCodec.h"
#include "engine/physics/Physics.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Instance();
    // Bound once on the base; the derived colliders name Collider as their parent instead of
    // listing this field again.
    r.Register<Collider>("engine.Collider").Field("isTrigger", &Collider::isTrigger);
    r.Register<BoxCollider, Collider>("engine.BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Register<SphereCollider, Collider>("engine.SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Register<CapsuleCollider, Collider>("engine.CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    r.Register<MeshCollider, Collider>("engine.MeshCollider")
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
    // The strings are separate from the members: renaming a member in C++ leaves its registered
    // name unchanged.
    r.Register<CharacterController, Collider>("engine.CharacterController")
        .Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("center", &CharacterController::center)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
    r.Register<Rigidbody>("engine.Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
