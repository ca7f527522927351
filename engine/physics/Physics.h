#pragma once
// Scene queries and global physics settings. Queries read the physics
// world of the current PhysicsSystem (PhysicsSystem.h); without one they
// find nothing. The world is synced with the scene at each fixed step, at
// the first query of each frame and after a collider is added or enabled;
// call SyncTransforms() after moving colliders by hand when a query in the
// same frame must see the new place. Main thread only.
//
// Masks are layer bit sets (LayerMask::Of(8), or {1u<<0 | 1u<<9}) tested
// against SceneObject::Layer() of the collider's object.
#include "engine/math/Geometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::QueriesHitTriggers()
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance (infinity allowed; rays
    // are cut at 100000 units). `direction` need not be normalised; a zero
    // direction hits nothing. A ray starting inside a shape does not hit
    // that shape.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                             LayerMask mask = LayerMask::All(),
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask mask = LayerMask::All(),
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
    }
    // Every collider the ray crosses (one hit per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::All(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, each once, in order of
    // instance id (repeatable).
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::All(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix (pairs and controller blocking; not queries).
    // Symmetric; layers outside 0..31 are ignored.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 Gravity();
    static void SetGravity(Vector3 g);
    // Whether queries with UseGlobal hit triggers (true by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void SyncTransforms();
};

}  // namespace engine
