/*
 * Keeps a Bullet body for each registered collider in step with the scene and turns contacts into
 * enter and exit messages. Colliders register from Awake or OnEnable, which only marks the world
 * dirty; a sync then shapes, places and adds their bodies. FixedStep syncs, detects contacts,
 * compares the touching pairs with those of the step before and sends the differences. Disabling
 * or destroying a collider takes its body out and sends its exits at once. The layer matrix,
 * gravity and trigger setting live in the current system's world, so setting them without a system
 * has no effect.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {

namespace {
// The system constructed last; colliders and the static Physics functions reach the world through
// it.
PhysicsSystem* g_current = nullptr;

// The object whose Rigidbody or CharacterController carries this collider:
// the nearest one on the collider's object or an ancestor (0 for none).
// Runs for every body at every sync: both classes are final, so comparing
// exact types finds them without dynamic_cast's walk of each class's bases.
int BodyRootId(const Collider* c) {
    for (const Transform* t = c->GetTransform(); t; t = t->Parent()) {
        const SceneObject* o = t->Owner();
        for (auto& comp : o->Components()) {
            // A destroyed component can still be in the list and must not carry the collider any
            // more.
            if (!comp->IsAlive()) continue;
            const Component& component = *comp;
            const std::type_info& type = typeid(component);
            if (type == typeid(Rigidbody) || type == typeid(CharacterController)) return o->GetInstanceID();
        }
    }
    return 0;
}

// A dying collider counts as gone although its memory is still there.
bool Usable(const Collider* c) { return c && c->IsAlive() && !c->IsDying(); }
}  // namespace

// ------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() {
    // One 32-bit row per layer, all bits set: at first every layer collides with every other.
    std::fill(std::begin(collide), std::end(collide), 0xffffffffu);
    filter.world = this;
    // Rejected pairs never reach the narrow phase. Ray and overlap queries do not pass through
    // this filter; they have their own.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes bounds only for active objects. Sleeping bodies rely on SyncBody
    // updating theirs after a move.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* b : bodies) {
        // Bullet holds raw pointers to the objects, so each must leave the world before it is
        // deleted.
        if (b->inWorld) world.removeCollisionObject(&b->object);
        delete b;
    }
    bodies.clear();
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
    if (b.inWorld) return;
    b.object.setUserPointer(&b);
    // Moving bodies never fall asleep. The others start asleep, so Bullet does not refresh their
    // bounds at each step.
    b.object.forceActivationState(b.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Sets the flags as a whole, which also clears the static flag a new btCollisionObject starts
    // with.
    b.object.setCollisionFlags(b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    // The group and mask let everything through, leaving the choice to PairFilter.
    world.addCollisionObject(&b.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

// Drops Bullet's pairs and cached contacts but leaves `pairs` alone. A body taken out and put back
// during a sync therefore causes no exit or enter if it still touches at the next step.
void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
    if (!b.inWorld) return;
    world.removeCollisionObject(&b.object);
    b.inWorld = false;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsBody* a = BodyOf(p0);
    const PhysicsBody* b = BodyOf(p1);
    if (!a || !b) return false;
    // Two colliders without a Rigidbody or controller above them are not paired, so static scenery
    // produces no messages against itself.
    if (!a->moving && !b->moving) return false;
    return world->MayPair(*a, *b);
}

// ----------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
    g_current = this;
    // Colliders that woke before this system existed found none to join, so they are collected
    // here. Register skips those that already belong to a system.
    if (Engine* e = Engine::Current()) {
        std::vector<SceneObject*> all;
        e->CollectObjects(all, true);
        for (SceneObject* o : all)
            for (auto& c : o->Components())
                if (auto* col = dynamic_cast<Collider*>(c.get()); col && Usable(col)) Register(col);
    }
}

PhysicsSystem::~PhysicsSystem() {
    for (PhysicsBody* b : world_->bodies) {
        // The colliders can outlive the system. With these pointers cleared, their destructors do
        // not call back into it.
        b->collider->system_ = nullptr;
        b->collider->body_ = nullptr;
    }
    world_.reset();
    // A newer system may have taken over already and must stay current.
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

// Registered colliders that are disabled or left out for bad values are not counted.
int PhysicsSystem::BodyCount() const {
    int n = 0;
    for (PhysicsBody* b : world_->bodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsSystem::PairCount() const { return static_cast<int>(world_->pairs.size()); }

void PhysicsSystem::Register(Collider* c) {
    // Makes repeated calls harmless to the list, since Awake, OnEnable and the system's
    // constructor can all come here.
    if (!c || c->system_) return;
    auto* b = new PhysicsBody();
    b->collider = c;
    b->kind = ShapeKindOf(*c);
    b->controller = b->kind == ShapeKind::Controller ? static_cast<CharacterController*>(c) : nullptr;
    b->id = c->GetInstanceID();
    // Remembers the slot so that Unregister can remove the body without a search.
    b->index = world_->bodies.size();
    b->object.setUserPointer(b);
    world_->bodies.push_back(b);
    c->system_ = this;
    c->body_ = b;
    // The body has no shape yet and enters Bullet only at the next sync.
    world_->dirty = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c || c->system_ != this) return;
    // Runs while system_ and body_ are still set, because ColliderDisabled needs both to remove
    // the body and send the exits.
    ColliderDisabled(c);
    PhysicsBody* b = c->body_;
    auto& v = world_->bodies;
    size_t i = b->index;
    // The last body fills the gap and takes over its index. Removing A from [A, B, C] leaves [C,
    // B] with C at 0, so the order of bodies is not stable.
    v[i] = v.back();
    v[i]->index = i;
    v.pop_back();
    world_->RemoveFromWorld(*b);
    delete b;
    c->system_ = nullptr;
    c->body_ = nullptr;
}

void PhysicsSystem::ColliderEnabled(Collider* c) { world_->dirty = true; }

// Acts at once instead of waiting for a sync, so queries stop finding the collider and its
// partners hear the exit now.
void PhysicsSystem::ColliderDisabled(Collider* c) {
    if (!c || c->system_ != this) return;
    world_->RemoveFromWorld(*c->body_);
    const int id = c->GetInstanceID();
    std::vector<TouchingPair> gone;
    // The pairs are erased before a handler runs. FixedStep then has no old entry to report a
    // second time, and handlers that change the map cannot disturb this loop.
    for (auto it = world_->pairs.begin(); it != world_->pairs.end();) {
        if (it->second.idA == id || it->second.idB == id) {
            gone.push_back(it->second);
            it = world_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    // The leaving collider may be mid-destruction: its memory stays valid
    // until the end of the frame, so it can still be named in the payload.
    for (const TouchingPair& p : gone) {
        Ref<Collider> ra(p.a), rb(p.b);
        auto send = [&](Collider* to, Collider* other) {
            // A collider destroyed on its own still has a live object to tell.
            SceneObject* o = to->Owner();
            if (!o || !o->IsAlive() || o->IsDying()) return;
            // The side going inactive hears its own exit too, so whatever
            // it did on the enter can be undone.
            if (p.trigger) {
                o->SendMessageEvenInactive("OnTriggerExit", std::any(other));
            } else {
                o->SendMessageEvenInactive("OnCollisionExit", std::any(Collision{other, {}, {}}));
            }
        };
        if (ra) send(p.a, p.b);
        if (rb) send(p.b, p.a);
    }
}

// Other kinds of component are ignored. If OnDestroy or the destructor follows, system_ is already
// null and nothing happens twice.
void PhysicsSystem::ComponentDestroying(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c)) Unregister(col);
}

namespace {

// Brings one body up to date. Changes to shape or filter data happen while the body is out of the
// world; the last step puts it back or just moves it.
void SyncBody(PhysicsWorld& w, PhysicsBody& b) {
    Collider* c = b.collider;
    bool want = Usable(c) && c->IsActiveAndEnabled();
    if (!want) {
        w.RemoveFromWorld(b);
        return;
    }
    std::vector<float>& key = w.scratchKey;
    BuildShapeKey(b, key);
    // Must come before the comparison below: NaN never equals itself, so such a key would force a
    // rebuild at every sync.
    bool finite = std::all_of(key.begin(), key.end(), [](float v) { return std::isfinite(v); });
    btTransform placement;
    if (!finite) {
        // A broken transform or field would poison the broadphase: keep it out.
        if (!b.warned) Log::Warning("Physics: '" + c->Name() + "' has a shape or place that is not finite; it is left out");
        // Shared with the position check further down, so a body warns once in its life for either
        // cause.
        b.warned = true;
        w.RemoveFromWorld(b);
        return;
    }
    // The null test matters for a collider of kind None, whose empty key equals the initial one.
    if (!b.shape || key != b.shapeKey) {
        w.RemoveFromWorld(b);
        b.shapeKey.swap(key);  // the old key's storage serves the next body
        RebuildShape(b);
    }
    int layer = c->Owner()->Layer();
    // A controller is never a trigger, whatever its isTrigger field says.
    bool trigger = !b.controller && c->isTrigger;
    // A controller is its own root; other colliders take the nearest carrier above them. Root 0
    // means static.
    int root = b.controller ? c->Owner()->GetInstanceID() : BodyRootId(c);
    bool moving = root != 0;
    int owner = c->Owner()->GetInstanceID();
    if (layer != b.layer || trigger != b.trigger || root != b.bodyRootId || moving != b.moving || owner != b.ownerId) {
        w.RemoveFromWorld(b);  // re-adding runs the pair filter again
        b.layer = layer;
        b.trigger = trigger;
        b.bodyRootId = root;
        b.moving = moving;
        b.ownerId = owner;
    }
    placement = PlacementOf(b);
    const btVector3& o = placement.getOrigin();
    // The key covers only the shape, so a broken position has to be caught separately.
    if (!std::isfinite(o.x()) || !std::isfinite(o.y()) || !std::isfinite(o.z())) {
        if (!b.warned) Log::Warning("Physics: '" + c->Name() + "' has a shape or place that is not finite; it is left out");
        b.warned = true;
        w.RemoveFromWorld(b);
        return;
    }
    if (!b.inWorld) {
        // Set before adding, because Bullet computes the first bounds from this transform.
        b.object.setWorldTransform(placement);
        w.AddToWorld(b);
    } else if (!(placement == b.object.getWorldTransform())) {
        b.object.setWorldTransform(placement);
        // A static body is asleep, so without this call the broadphase would keep its old bounds.
        // Bodies that did not move skip both calls.
        w.world.updateSingleAabb(&b.object);
    }
}

}  // namespace

void PhysicsSystem::Sync() {
    PhysicsWorld& w = *world_;
    // Bodies may be unregistered by nothing here, so a plain loop is safe.
    for (PhysicsBody* b : w.bodies) SyncBody(w, *b);
    w.dirty = false;
    w.lastSyncFrame = Engine::Current() ? Time::FrameCount() : 0;
}

void PhysicsSystem::EnsureSynced() {
    PhysicsWorld& w = *world_;
    // Without an engine the frame is 0 here and in Sync, so after the first sync only the dirty
    // flag asks for another.
    uint64_t frame = Engine::Current() ? Time::FrameCount() : 0;
    if (w.dirty || frame != w.lastSyncFrame) Sync();
}

// Runs in a fixed order: sync, detect, collect the pairs, compare, store, and only then send
// messages.
void PhysicsSystem::FixedStep() {
    PhysicsWorld& w = *world_;
    Sync();
    w.world.performDiscreteCollisionDetection();

    // An ordered map, so messages go out in key order and not in the order Bullet happens to store
    // contacts.
    std::map<uint64_t, TouchingPair> now;
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const PhysicsBody* b0 = BodyOf(m->getBody0());
        const PhysicsBody* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        int deepest = -1;
        btScalar depth = 0;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btScalar d = m->getContactPoint(k).getDistance();
            // Starting from depth 0, only real penetration counts. Distances 0.01, -0.02 and -0.05
            // select the third; a point exactly at 0 is not a touch. Bullet keeps manifolds for
            // shapes that are merely close, and those are skipped below.
            if (d < depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        TouchingPair p;
        // Bullet may swap the two bodies between steps. Making the lower id A gives a pair the
        // same key and sides each time.
        bool firstIsA = b0->id < b1->id;
        const PhysicsBody* a = firstIsA ? b0 : b1;
        const PhysicsBody* b = firstIsA ? b1 : b0;
        p.idA = a->id;
        p.idB = b->id;
        p.a = a->collider;
        p.b = b->collider;
        p.trigger = a->trigger || b->trigger;
        if (firstIsA) {
            p.pointOnA = FromBt(pt.m_positionWorldOnA);
            p.pointOnB = FromBt(pt.m_positionWorldOnB);
            p.normalOnB = FromBt(pt.m_normalWorldOnB);
        } else {
            // The sides are swapped here, so the points trade places and the normal is reversed to
            // keep pointing from B towards A.
            p.pointOnA = FromBt(pt.m_positionWorldOnB);
            p.pointOnB = FromBt(pt.m_positionWorldOnA);
            p.normalOnB = FromBt(-pt.m_normalWorldOnB);
        }
        uint64_t key = PairKey(p.idA, p.idB);
        auto it = now.find(key);
        // If two manifolds name the same pair, the first is kept.
        if (it == now.end()) now.emplace(key, p);
    }

    std::vector<TouchingPair> exits, enters;
    for (auto& [key, old] : w.pairs) {
        auto it = now.find(key);
        // A pair that changes between collision and trigger counts as ended and begun again, so it
        // gets an exit of the old kind and an enter of the new.
        if (it == now.end() || it->second.trigger != old.trigger) exits.push_back(old);
    }
    for (auto& [key, cur] : now) {
        auto it = w.pairs.find(key);
        if (it == w.pairs.end() || it->second.trigger != cur.trigger) enters.push_back(cur);
    }
    // Stored before delivery, so a handler that disables a collider makes ColliderDisabled work on
    // the current pairs.
    w.pairs = std::move(now);

    auto deliver = [&](const TouchingPair& p, bool enter) {
        Ref<Collider> ra(p.a), rb(p.b);
        auto send = [&](Collider* to, Collider* other, bool toIsA) {
            // Checked again for each side, because the handler of the first can destroy either
            // collider.
            if (!Usable(to) || !Usable(other) || !to->Owner()) return;
            if (enter) {
                // If a handler disabled one side, ColliderDisabled has erased the pair and sent
                // its exit; an enter now would come too late and never be matched.
                auto it = w.pairs.find(PairKey(p.idA, p.idB));
                if (it == w.pairs.end() || it->second.trigger != p.trigger) return;  // undone by a handler
            }
            if (p.trigger) {
                to->Owner()->SendMessage(enter ? "OnTriggerEnter" : "OnTriggerExit", std::any(other));
            } else {
                Collision col{other, {}, {}};
                if (enter) {
                    // Each side gets the contact point on the other collider and a normal that
                    // points towards itself.
                    col.point = toIsA ? p.pointOnB : p.pointOnA;
                    col.normal = toIsA ? p.normalOnB : -p.normalOnB;
                }
                to->Owner()->SendMessage(enter ? "OnCollisionEnter" : "OnCollisionExit", std::any(col));
            }
        };
        if (ra && rb) send(p.a, p.b, true);
        if (ra && rb) send(p.b, p.a, false);
    };
    // Exits go first, so a pair that changed kind is closed before it is opened again.
    for (const TouchingPair& p : exits) deliver(p, false);
    for (const TouchingPair& p : enters) deliver(p, true);
}

// ----------------------------------------------------------- colliders

Collider::~Collider() {
    // Catches colliders deleted without OnDestroy; after a normal destroy system_ is already null.
    if (system_) system_->Unregister(this);
}

void Collider::Awake() {
    // Without a system the collider stays unregistered until one is constructed or OnEnable runs.
    if (auto* s = PhysicsSystem::Current()) s->Register(this);
}

void Collider::OnEnable() {
    // A registered collider only marks the world dirty and returns at the next sync. One that
    // missed registration in Awake gets another chance here.
    if (system_) system_->ColliderEnabled(this);
    else if (auto* s = PhysicsSystem::Current()) s->Register(this);
}

void Collider::OnDisable() {
    // The collider stays registered and keeps its shape, so enabling it again needs no rebuild if
    // nothing changed.
    if (system_) system_->ColliderDisabled(this);
}

void Collider::OnDestroy() {
    if (system_) system_->Unregister(this);
}

// Searches the collider's own object first, then its ancestors. Unlike BodyRootId it does not stop
// at a CharacterController.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* rb = t->Owner()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void MeshCollider::SetMesh(std::vector<Vector3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    triangles = std::move(tris);
    ++meshVersion_;
}

// Moves the transform at once without testing the path; the physics world follows at its next
// sync.
void Rigidbody::MovePosition(Vector3 position) { GetTransform()->SetPosition(position); }

// ------------------------------------------------------------- settings

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || a < 0 || a > 31 || b < 0 || b > 31) return;
    PhysicsWorld& w = s->World();
    bool was = w.LayersCollide(a, b);
    if (ignore) {
        // Both rows change to keep the matrix symmetric: ignoring layers 3 and 8 clears bit 8 in
        // row 3 and bit 3 in row 8.
        w.collide[a] &= ~(1u << b);
        w.collide[b] &= ~(1u << a);
    } else {
        w.collide[a] |= 1u << b;
        w.collide[b] |= 1u << a;
    }
    // Setting the same value again costs nothing, as bodies are removed only when the answer
    // changed.
    if (was != w.LayersCollide(a, b)) {
        // Pairs already found must go through the filter again.
        for (PhysicsBody* body : w.bodies)
            if (body->layer == a || body->layer == b) w.RemoveFromWorld(*body);
        // Makes the next query put the bodies back even if this frame was already synced.
        w.dirty = true;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && !s->World().LayersCollide(a, b);
}

Vector3 Physics::Gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // The same default is reported when there is no system to ask.
    return s ? s->World().gravity : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->World().gravity = g;
}

bool Physics::QueriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return !s || s->World().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->World().queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
    // Syncs regardless of the frame and the dirty flag, neither of which notices a transform moved
    // by hand.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Sync();
}

}  // namespace engine
