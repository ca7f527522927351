#pragma once
// Private to the physics module (included by its .cpp files only): the
// Bullet side of PhysicsSystem. Bullet's collision world only; no dynamics.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsSystem.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class CharacterController;

// Kept between a controller's capsule and what it touches beyond its skin,
// and added to the controller's noticing capsule so touching within the
// skin counts as contact.
inline constexpr float kSweepGap = 0.001f;
inline constexpr float kControllerContactSlop = 0.01f;

// The collider's class, found once when it registers (the class of an
// object never changes). None: a class without a shape here (an empty one).
enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh, Controller, None };

struct PhysicsBody {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one
    int id = 0;                                 // collider instance id
    size_t index = 0;                           // in PhysicsWorld::bodies
    ShapeKind kind = ShapeKind::Box;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVerts;
    std::vector<int> meshIndices;
    std::vector<float> shapeKey;  // the fields the shape was built from
    btCollisionObject object;
    bool inWorld = false;
    bool warned = false;  // about a shape or place that is not finite

    // Pair filter state, refreshed by each sync.
    int layer = 0;
    bool trigger = false;
    bool moving = false;
    int bodyRootId = 0;  // object with the Rigidbody / controller, 0 for none
    int ownerId = 0;
};

inline PhysicsBody* BodyOf(const btCollisionObject* o) { return static_cast<PhysicsBody*>(o->getUserPointer()); }
inline PhysicsBody* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The rotation's basis: columns are the rotated x, y and z axes.
btMatrix3x3 BasisOf(Quaternion q);

struct PairFilter : btOverlapFilterCallback {
    const struct PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct TouchingPair {
    int idA = 0, idB = 0;  // idA < idB
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vector3 pointOnA, pointOnB;  // on each collider's surface
    Vector3 normalOnB;           // from B towards A
};

struct PhysicsWorld {
    PhysicsWorld();
    ~PhysicsWorld();

    // A level has a few hundred colliders at most: small pools (Bullet's
    // own default preallocates some 4 MB; past a pool it allocates on its own).
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    PairFilter filter;

    std::vector<PhysicsBody*> bodies;  // owned
    std::vector<float> scratchKey;     // each sync's shape key, kept to reuse its storage
    std::map<uint64_t, TouchingPair> pairs;
    uint32_t collide[32];  // bit j of collide[i]: layers i and j pair
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool dirty = true;
    uint64_t lastSyncFrame = ~0ull;

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (collide[a] >> b) & 1u;
    }
    // Bodies that may block or touch each other at all.
    bool MayPair(const PhysicsBody& a, const PhysicsBody& b) const {
        if (&a == &b || a.ownerId == b.ownerId) return false;
        if (a.bodyRootId != 0 && a.bodyRootId == b.bodyRootId) return false;
        return LayersCollide(a.layer, b.layer);
    }
    void AddToWorld(PhysicsBody& b);
    void RemoveFromWorld(PhysicsBody& b);
};

inline uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Shape building and placement (PhysicsShapes.cpp).
ShapeKind ShapeKindOf(const Collider& c);
// The fields b's shape is built from; b.kind must be set.
void BuildShapeKey(const PhysicsBody& b, std::vector<float>& key);
void RebuildShape(PhysicsBody& b);
btTransform PlacementOf(const PhysicsBody& b);

}  // namespace engine
