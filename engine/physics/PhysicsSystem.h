#pragma once
// The physics world: one per engine. The app (and each test) creates it and
// adds it to the engine; colliders find it through Current(). Destroy it
// before the engine, or after the engine's objects are gone:
//
//   engine::PhysicsSystem physics;
//   engine.AddSystem(&physics);
//   ...
//   engine.RemoveSystem(&physics);
//
// Each fixed step it syncs the Bullet objects with their colliders
// (active state, transform, layer, shape fields), runs collision detection
// and sends the notices described in Collider.h. Main thread only.
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {

class Collider;
class CharacterController;
struct PhysicsWorld;

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The most recently created system still alive, or nullptr.
    static PhysicsSystem* Current();

    void FixedStep() override;
    void ComponentDestroying(Component* c) override;

    // Syncs every collider now.
    void Sync();
    // Syncs unless already synced this frame and nothing was added since.
    void EnsureSynced();
    // Number of colliders currently in the world.
    int BodyCount() const;
    // Number of touching pairs (trigger and contact) after the last step.
    int PairCount() const;

    PhysicsWorld& World() { return *world_; }

    // Called by colliders.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    int MoveController(CharacterController* cc, Vector3 motion);

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
