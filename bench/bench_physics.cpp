// Physics costs on a 40 x 40 level.
//   BM_FixedStep          one fixed step (sync, detection, notices) with 200
//                         items (100 triggers, 100 solid boxes) and 10 moving
//                         units (5 character controllers, 5 rigid bodies)
//   BM_ControllerMove     one SimpleMove of a character controller walking
//                         among the items
//   BM_Raycast1000        1,000 ray casts (sight rays: 15 units, mask 0|9|11)
//   BM_OverlapSphere1000  1,000 sphere overlaps (radius 3, item layer)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Receiver for trigger notices, put on items and units so that a step which raises notices also
// pays for running a handler. The handlers capture this, so the component has to stay at its
// address while they are registered.
struct Counter : Component {
    int notices = 0;
    Counter() {
        OnNotice("OnTriggerEnter", [this](const std::any&) { ++notices; });
        OnNotice("OnTriggerExit", [this](const std::any&) { ++notices; });
    }
};

// The world each benchmark builds for itself. It owns the engine and the physics system; walkers
// and bodies are plain pointers for the benchmarks to move units through, and must not be used
// once the Level is gone.
struct Level {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsSystem> physics;
    std::vector<CharacterController*> walkers;
    std::vector<Transform*> bodies;

    Level() {
        Log::SetConsoleEnabled(false);
        engine = std::make_unique<Engine>();
        physics = std::make_unique<PhysicsSystem>();
        engine->AddSystem(physics.get());
        SeededRandom rng(12345);
        SceneObject* floor = SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
        for (int i = 0; i < 200; ++i) {
            SceneObject* o = SceneObject::Create("Item");
            // Odd items go on layer 8 and even ones on layer 11, 100 of each. This must agree with
            // isTrigger below, which is true for odd items: the query masks in this file rely on 8
            // meaning trigger and 11 meaning solid.
            o->SetLayer(i % 2 ? 8 : 11);
            o->GetTransform()->SetPosition({rng.Range(-19, 19), 1, rng.Range(-19, 19)});
            o->GetTransform()->SetEulerAngles({0, rng.Range(0, 360), 0});
            auto* b = o->AddComponent<BoxCollider>();
            b->size = {rng.Range(0.5f, 2), 2, rng.Range(0.5f, 2)};
            b->isTrigger = i % 2 == 1;
            o->AddComponent<Counter>();
        }
        for (int i = 0; i < 5; ++i) {
            SceneObject* o = SceneObject::Create("Walker");
            o->SetLayer(9);
            o->GetTransform()->SetPosition({rng.Range(-15, 15), 0.1f, rng.Range(-15, 15)});
            auto* cc = o->AddComponent<CharacterController>();
            cc->height = 1.6f;
            cc->radius = 0.3f;
            // Half of the height, so the controller's lower end is at the object's position, which
            // starts 0.1 above the floor.
            cc->center = {0, 0.8f, 0};
            o->AddComponent<Counter>();
            walkers.push_back(cc);
        }
        for (int i = 0; i < 5; ++i) {
            SceneObject* o = SceneObject::Create("Enemy");
            o->GetTransform()->SetPosition({rng.Range(-15, 15), 0.5f, rng.Range(-15, 15)});
            // Without gravity nothing pulls the spheres down: at y = 0.5 with radius 0.4 they
            // start 0.1 clear of the floor.
            o->AddComponent<Rigidbody>()->useGravity = false;
            o->AddComponent<SphereCollider>()->radius = 0.4f;
            o->AddComponent<Counter>();
            bodies.push_back(o->GetTransform());
        }
        // Runs the scene for a few frames, so that start-up work is done before a benchmark begins
        // timing.
        engine->RunFrames(10);
    }
    ~Level() {
        // The engine holds a raw pointer to the system, so it is unregistered before being freed,
        // and the engine goes last.
        engine->RemoveSystem(physics.get());
        physics.reset();
        engine.reset();
    }
};

}  // namespace

static void BM_FixedStep(benchmark::State& state) {
    Level level;
    float t = 0;
    for (auto _ : state) {
        // The angle advances 0.02 radians a step. With steps of 0.1 units a body left undisturbed
        // follows a circle of radius 0.1 / 0.02 = 5, closing after about 314 steps, so units keep
        // crossing items without drifting off the level. Adding i gives each unit its own heading.
        t += 0.02f;
        // The units move a step each fixed step, through the items.
        for (size_t i = 0; i < level.bodies.size(); ++i) {
            Vector3 p = level.bodies[i]->Position();
            level.bodies[i]->SetPosition({p.x + 0.1f * std::cos(t + i), p.y, p.z + 0.1f * std::sin(t + i)});
        }
        for (size_t i = 0; i < level.walkers.size(); ++i) {
            Transform* w = level.walkers[i]->GetTransform();
            Vector3 p = w->Position();
            // Sine and cosine are swapped against the bodies, so walkers turn the other way, and
            // the 0.7 factor widens their circle to about 7 units. The position is set directly,
            // without SimpleMove, so controller movement is not part of this benchmark.
            w->SetPosition({p.x + 0.1f * std::sin(t * 0.7f + i), p.y, p.z + 0.1f * std::cos(t * 0.7f + i)});
        }
        level.physics->FixedStep();
    }
    // Read after the loop, so both counters describe the state after the last step.
    state.counters["bodies"] = level.physics->BodyCount();
    state.counters["pairs"] = level.physics->PairCount();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

static void BM_ControllerMove(benchmark::State& state) {
    Level level;
    CharacterController* cc = level.walkers[0];
    float t = 0;
    for (auto _ : state) {
        t += 0.05f;
        // The two axes swing at different rates, x repeating after about 126 calls and z after
        // about 419, so the controller meets items from changing directions instead of pacing one
        // line.
        cc->SimpleMove({4 * std::cos(t), 0, 4 * std::sin(t * 0.3f)});
    }
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

static void BM_Raycast1000(benchmark::State& state) {
    Level level;
    SeededRandom rng(12345);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1000; ++i) {
        float a = rng.Range(0, 2 * kPi);
        // Cosine and sine give a horizontal direction of length 1, so the 15 passed to Raycast is
        // in world units. At height 0.8 the rays run above the floor and through the items, which
        // reach from 0 to 2.
        rays.push_back({{rng.Range(-18, 18), 0.8f, rng.Range(-18, 18)}, {std::cos(a), 0, std::sin(a)}});
    }
    // Bit 8 is left out, so the trigger items do not stop a sight ray while the solid ones on
    // layer 11 do.
    LayerMask sight{1u << 0 | 1u << 9 | 1u << 11};
    int hits = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter is the hits among 1,000 rays and does not grow with
        // the number of iterations.
        hits = 0;
        for (auto& r : rays) hits += Physics::Raycast(r.first, r.second, 15, sight).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

static void BM_OverlapSphere1000(benchmark::State& state) {
    Level level;
    SeededRandom rng(12345);
    std::vector<Vector3> centers;
    for (int i = 0; i < 1000; ++i) centers.push_back({rng.Range(-18, 18), 0.5f, rng.Range(-18, 18)});
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        // Sums the result sizes, so an item inside several spheres counts once for each. Building
        // and freeing each result is part of the measured time.
        for (Vector3 c : centers) found += Physics::OverlapSphere(c, 3, LayerMask::Of(8)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    // The factor is the number of centres made above; change both together or the reported rate
    // will be wrong.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
