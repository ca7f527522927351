// Ray casts and sphere overlaps against the physics world.
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Keeps the ray's end point finite: an infinite length times a zero direction component would give
// NaN.
constexpr float kMaxRayLength = 100000.f;

struct QueryFilter {
    LayerMask mask;
    bool triggers;
    // Bullet asks this through needsCollision before testing a shape, so a rejected body costs no
    // narrow-phase work and cannot hide one behind it.
    bool Accepts(const PhysicsBody* b) const {
        return b && b->inWorld && mask.Contains(b->layer) && (triggers || !b->trigger);
    }
};

// Ignore and Collide override the world's setting; only UseGlobal reads it.
QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction q, const PhysicsWorld& w) {
    bool t = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return {mask, t};
}

// Syncs before handing out the world, because a sync can add, remove or reshape bodies and must
// not run in the middle of a query. Null means there is no current system, and the callers then
// return an empty result.
PhysicsWorld* ReadyWorld() {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) return nullptr;
    s->EnsureSynced();
    return &s->World();
}

// Works in two modes. For a single ray, m_closestHitFraction shrinks with each nearer hit, so
// Bullet skips whatever lies beyond. With `all` it stays at its starting value and each body's
// nearest hit goes into `hits`.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    // Nearest hit per body (all) or overall.
    std::unordered_map<const PhysicsBody*, std::pair<float, btVector3>> hits;
    // Stays null when nothing was hit; nearestNormal and the fraction mean something only once
    // this is set.
    const PhysicsBody* nearest = nullptr;
    btVector3 nearestNormal;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(BodyOf(proxy)); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOf(r.m_collisionObject);
        // Bullet may report the normal in the object's own space; it is then rotated into world
        // space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            auto it = hits.find(b);
            // A mesh can report several triangles. Hits at fractions 0.7 and then 0.2 leave 0.2
            // for that body.
            if (it == hits.end() || r.m_hitFraction < it->second.first) hits[b] = {r.m_hitFraction, n};
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep looking at everything
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            nearest = b;
            nearestNormal = n;
        }
        return m_closestHitFraction;
    }
};

// Writes `unit` and `length` only when it returns true.
bool PrepareRay(Vector3 dir, float maxDistance, Vector3& unit, float& length) {
    float m = dir.Magnitude();
    // The negated comparisons also catch NaN, which fails every `>` test.
    if (!(m > 1e-8f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    unit = dir / m;
    length = std::min(maxDistance, kMaxRayLength);
    return true;
}

// The fraction runs over the cut length, not the caller's maxDistance: 0.3 of a 50 unit ray is a
// distance of 15.
RaycastHit MakeHit(const PhysicsBody* b, Vector3 origin, Vector3 unit, float length, float fraction, const btVector3& n) {
    RaycastHit h;
    h.collider = b->collider;
    h.distance = fraction * length;
    h.point = origin + unit * h.distance;
    h.normal = FromBt(n.normalized());
    return h;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<const PhysicsBody*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(BodyOf(proxy)); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points with a small gap between the shapes. Only those within 0.0001
        // count as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe can arrive as either side of the contact.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const PhysicsBody* b = BodyOf(other);
        // One body can give many contact points, so it is stored only the first time.
        if (b && std::find(found.begin(), found.end(), b) == found.end()) found.push_back(b);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ReadyWorld();
    Vector3 unit;
    float length;
    // The world is tested first, and `length` is read only after PrepareRay has filled it in.
    if (!w || !PrepareRay(direction, maxDistance, unit, length)) return std::nullopt;
    RayCallback cb;
    cb.filter = MakeFilter(mask, triggers, *w);
    w->world.rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    if (!cb.nearest) return std::nullopt;
    return MakeHit(cb.nearest, origin, unit, length, cb.m_closestHitFraction, cb.nearestNormal);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = ReadyWorld();
    Vector3 unit;
    float length;
    if (!w || !PrepareRay(direction, maxDistance, unit, length)) return out;
    RayCallback cb;
    cb.filter = MakeFilter(mask, triggers, *w);
    cb.all = true;
    w->world.rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    for (auto& [body, hit] : cb.hits) out.push_back(MakeHit(body, origin, unit, length, hit.first, hit.second));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // The hits come out of an unordered map, so equal distances are ordered by instance id to
        // make the result repeatable.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = ReadyWorld();
    // Rejects negative and NaN radii; zero passes and becomes a 0.0001 sphere, which acts as a
    // point test.
    if (!w || !(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it can live on the stack and other queries do not
    // meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(center));
    probe.setWorldTransform(t);
    OverlapCallback cb;
    cb.filter = MakeFilter(mask, triggers, *w);
    cb.probe = &probe;
    w->world.contactTest(&probe, cb);
    for (const PhysicsBody* b : cb.found) out.push_back(b->collider);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

}  // namespace engine
