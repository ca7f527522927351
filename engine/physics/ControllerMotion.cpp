// Character controller motion: capsule sweeps through Bullet's world.
//
// A move runs in three passes, each a sweep of the capsule grown by the
// skin width: up (the upward part of the motion plus the step offset when
// moving sideways from the ground), sideways (sliding along what it hits,
// at most four times), then down (the downward part plus the step taken).
// A step that lands on ground too steep to stand on is taken back and the
// move is done again without it. Before moving, the capsule is pushed out
// of anything that moved into it.
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrateIterations = 4;
constexpr float kPenetrationTolerance = 0.001f;

struct MoveContext {
    PhysicsWorld* w;
    const PhysicsBody* self;  // the controller's own body (may be absent)
    int selfOwner;
    int layer;
    btCapsuleShape* shape;
    float cosSlope;
    float maxLedgeY;  // highest ledge that counts as ground: start foot + step offset
};

bool Blocks(const MoveContext& m, const PhysicsBody* other) {
    if (!other || other == m.self || other->trigger) return false;
    if (other->ownerId == m.selfOwner || other->bodyRootId == m.selfOwner) return false;
    return m.w->LayersCollide(m.layer, other->layer);
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const MoveContext* m;
    btVector3 dir;
    btVector3 normal{0, 1, 0};
    btVector3 point;
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(*m, BodyOf(proxy)); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;  // world space for convex sweeps
            hit = true;
        }
        return m_closestHitFraction;
    }
};

struct Sweep {
    bool hit = false;
    float travel = 0;  // distance that may be moved
    Vector3 normal;
    Vector3 point;
};

Sweep SweepCapsule(const MoveContext& m, Vector3 from, Vector3 delta) {
    Sweep s;
    float len = delta.Magnitude();
    if (len < 1e-7f) return s;
    SweepCallback cb;
    cb.m = &m;
    cb.dir = ToBt(delta / len);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(ToBt(from));
    b.setOrigin(ToBt(from + delta));
    m.w->world.convexSweepTest(m.shape, a, b, cb, 0.f);
    if (!cb.hit) {
        s.travel = len;
        return s;
    }
    s.hit = true;
    s.travel = std::max(0.f, cb.m_closestHitFraction * len - kSweepGap);
    s.normal = FromBt(cb.normal.normalized());
    s.point = FromBt(cb.point);
    return s;
}

struct ProbeRay : btCollisionWorld::ClosestRayResultCallback {
    const MoveContext* m;
    ProbeRay(const MoveContext* mc, const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b), m(mc) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(*m, BodyOf(proxy)); }
};

// The capsule's round bottom meets a ledge with a slanted normal. Whether
// the ledge is ground is told by the face just beyond the touching point,
// away from the capsule's axis.
bool LedgeIsGround(const MoveContext& m, Vector3 hitPoint, Vector3 axis) {
    if (hitPoint.y > m.maxLedgeY) return false;
    Vector3 out{hitPoint.x - axis.x, 0, hitPoint.z - axis.z};
    if (out.SqrMagnitude() < 1e-10f) return false;
    Vector3 probe = hitPoint + out.Normalized() * 0.02f;
    btVector3 from = ToBt(probe + Vector3{0, 0.05f, 0}), to = ToBt(probe - Vector3{0, 0.05f, 0});
    ProbeRay ray(&m, from, to);
    m.w->world.rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= m.cosSlope;
}

struct DepenetrateCallback : btCollisionWorld::ContactResultCallback {
    const MoveContext* m;
    const btCollisionObject* probe;
    float deepest = -kPenetrationTolerance;
    Vector3 push;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(*m, BodyOf(proxy)); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float d = cp.getDistance();
        if (d >= deepest) return 0;
        // The normal points from object 1 towards object 0.
        btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        deepest = d;
        push = FromBt(n) * (-d + kSweepGap);
        found = true;
        return 0;
    }
};

Vector3 Depenetrate(const MoveContext& m, Vector3 pos) {
    btCollisionObject probe;
    probe.setCollisionShape(m.shape);
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(ToBt(pos));
        probe.setWorldTransform(t);
        DepenetrateCallback cb;
        cb.m = &m;
        cb.probe = &probe;
        m.w->world.contactTest(&probe, cb);
        if (!cb.found) break;
        pos += cb.push;
    }
    return pos;
}

int Classify(const MoveContext& m, Vector3 n) {
    if (n.y >= m.cosSlope) return kCollisionBelow;
    if (n.y <= -m.cosSlope) return kCollisionAbove;
    return kCollisionSides;
}

// One attempt of the three passes; returns the end position.
Vector3 Passes(const MoveContext& m, Vector3 pos, Vector3 motion, float stepUp, int& flags, bool& badLanding) {
    flags = kCollisionNone;
    badLanding = false;
    const float upWanted = std::max(motion.y, 0.f);
    float upMoved = 0;
    if (upWanted + stepUp > 0) {
        Sweep s = SweepCapsule(m, pos, {0, upWanted + stepUp, 0});
        upMoved = s.travel;
        pos.y += s.travel;
        if (s.hit && motion.y > 0 && s.travel < upWanted) flags |= kCollisionAbove;
    }
    const float stepTaken = std::max(0.f, upMoved - upWanted);

    Vector3 remaining{motion.x, 0, motion.z};
    const Vector3 wanted = remaining;
    for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
        Sweep s = SweepCapsule(m, pos, remaining);
        float len = remaining.Magnitude();
        Vector3 dir = remaining / len;
        pos += dir * s.travel;
        if (!s.hit) break;
        int kind = Classify(m, s.normal);
        Vector3 left = dir * (len - s.travel);
        Vector3 n = s.normal;
        if (kind == kCollisionBelow) {
            // A slope we can walk: follow it.
            remaining = left - n * Vector3::Dot(left, n);
        } else {
            flags |= kind;
            Vector3 h{n.x, 0, n.z};
            h = h.SqrMagnitude() > 1e-8f ? h.Normalized() : n;
            remaining = left - h * Vector3::Dot(left, h);
            remaining.y = 0;
        }
        if (Vector3::Dot(remaining, wanted) <= 0) break;  // wedged in a corner
    }

    // Down: land on ground or a ledge; slide off anything steeper.
    Vector3 fall{0, -(std::max(-motion.y, 0.f) + stepTaken), 0};
    for (int i = 0; i < kSlideIterations && fall.SqrMagnitude() > 1e-12f; ++i) {
        Sweep s = SweepCapsule(m, pos, fall);
        float len = fall.Magnitude();
        Vector3 dir = fall / len;
        pos += dir * s.travel;
        if (!s.hit) break;
        if (Classify(m, s.normal) == kCollisionBelow || (s.normal.y > 0.05f && LedgeIsGround(m, s.point, pos))) {
            flags |= kCollisionBelow;
            break;
        }
        if (stepTaken > 0) {
            badLanding = true;
            break;
        }
        flags |= Classify(m, s.normal);
        Vector3 left = dir * (len - s.travel);
        fall = left - s.normal * Vector3::Dot(left, s.normal);
        if (fall.y >= 0) break;
    }
    return pos;
}

}  // namespace

int PhysicsSystem::MoveController(CharacterController* cc, Vector3 motion) {
    PhysicsWorld& w = *world_;
    EnsureSynced();
    Transform* t = cc->GetTransform();
    const float r = std::max(cc->WorldRadius(), 1e-3f);
    const float skin = std::max(cc->skinWidth, 0.f);
    const float cyl = std::max(cc->WorldHeight() - 2 * r, 0.f);
    btCapsuleShape shape(r + skin, cyl);

    MoveContext m;
    m.w = &w;
    m.self = cc->body_;
    m.selfOwner = cc->Owner()->GetInstanceID();
    m.layer = cc->Owner()->Layer();
    m.shape = &shape;
    m.cosSlope = std::cos(std::clamp(cc->slopeLimit, 0.f, 90.f) * kDeg2Rad);
    if (m.cosSlope < 1e-3f) m.cosSlope = 1e-3f;

    const Vector3 start = cc->WorldCenter();
    Vector3 pos = Depenetrate(m, start);
    m.maxLedgeY = pos.y - cyl * 0.5f - r - skin + std::max(cc->stepOffset, 0.f) + 0.01f;

    Vector3 horizontal{motion.x, 0, motion.z};
    float stepUp = (cc->grounded_ && horizontal.SqrMagnitude() > 1e-12f) ? std::max(cc->stepOffset, 0.f) : 0.f;
    int flags = 0;
    bool badLanding = false;
    Vector3 end = Passes(m, pos, motion, stepUp, flags, badLanding);
    if (badLanding) end = Passes(m, pos, motion, 0.f, flags, badLanding);

    Vector3 delta = end - start;
    t->SetPosition(t->Position() + delta);
    float dt = Time::DeltaTime();
    cc->velocity_ = dt > 0 ? delta / dt : Vector3{};
    cc->flags_ = flags;
    cc->grounded_ = (flags & kCollisionBelow) != 0;

    if (PhysicsBody* b = cc->body_; b && b->inWorld) {
        b->object.setWorldTransform(PlacementOf(*b));
        w.world.updateSingleAabb(&b->object);
    }
    return flags;
}

int CharacterController::Move(Vector3 motion) {
    if (!IsActiveAndEnabled()) return kCollisionNone;
    // A still controller keeps its contacts (so it stays grounded while the
    // game is paused).
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return flags_;
    if (motion.SqrMagnitude() < 1e-14f || motion.Magnitude() < minMoveDistance) return flags_;
    PhysicsSystem* s = System() ? System() : PhysicsSystem::Current();
    if (!s) {
        // No world: nothing can block.
        GetTransform()->SetPosition(GetTransform()->Position() + motion);
        flags_ = kCollisionNone;
        grounded_ = false;
        return flags_;
    }
    return s->MoveController(this, motion);
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::DeltaTime();
    if (dt <= 0) return grounded_;
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += Physics::Gravity().y * dt;
    Vector3 motion{speed.x * dt, fallSpeed_ * dt, speed.z * dt};
    Move(motion);
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace engine
