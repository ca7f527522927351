#pragma once
namespace engine {
// Registers the physics components and their fields with the type registry:
//   engine.BoxCollider        center, size, isTrigger
//   engine.SphereCollider     center, radius, isTrigger
//   engine.CapsuleCollider    center, radius, height, direction, isTrigger
//   engine.MeshCollider       vertices, triangles, convex, isTrigger
//   engine.CharacterController height, radius, center, stepOffset, slopeLimit,
//                             skinWidth, minMoveDistance
//   engine.Rigidbody          mass, useGravity, isKinematic
// ("engine.Collider" is the abstract base.) Registering twice is harmless.
void RegisterPhysicsTypes();
}  // namespace engine
