#pragma once
// A fresh engine with a physics system, and a component that writes every
// physics notice its object gets into a shared list:
//   "Receiver<Enter|Exit>Other" for triggers, "Receiver+Other" / "Receiver-Other"
//   for contact enter / exit.
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

class NoticeLog : public Component {
public:
    std::vector<std::string>* out = nullptr;
    std::vector<Collision> contacts;

    NoticeLog() {
        OnNotice("OnTriggerEnter", [this](const std::any& a) { Add("<", std::any_cast<Collider*>(a)); });
        OnNotice("OnTriggerExit", [this](const std::any& a) { Add(">", std::any_cast<Collider*>(a)); });
        OnNotice("OnCollisionEnter", [this](const std::any& a) {
            auto c = std::any_cast<Collision>(a);
            contacts.push_back(c);
            Add("+", c.collider);
        });
        OnNotice("OnCollisionExit", [this](const std::any& a) { Add("-", std::any_cast<Collision>(a).collider); });
    }

private:
    void Add(const char* kind, Collider* other) {
        if (out) out->push_back(Owner()->Name() + kind + other->Owner()->Name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        RegisterPhysicsTypes();
        h.engine.AddSystem(&physics);
    }
    ~PhysicsTest() override { h.engine.RemoveSystem(&physics); }

    SceneObject* Make(const std::string& name, Vector3 pos, bool log = true) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        if (log) o->AddComponent<NoticeLog>()->out = &events;
        return o;
    }
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false, bool log = true) {
        auto* b = Make(name, pos, log)->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // A small moving unit: sphere collider with a rigid body.
    SphereCollider* Unit(const std::string& name, Vector3 pos, float radius = 0.25f) {
        SceneObject* o = Make(name, pos);
        o->AddComponent<Rigidbody>()->useGravity = false;
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    // Frames enough for at least one fixed step.
    void Step(int frames = 3) { h.RunFrames(frames); }
    std::vector<std::string> Take() {
        auto e = std::move(events);
        events.clear();
        return e;
    }

    testing_support::EngineHarness h;
    PhysicsSystem physics;
    std::vector<std::string> events;
};

}  // namespace physics_test
