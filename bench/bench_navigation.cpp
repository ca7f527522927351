// Navigation costs on a 40 x 40 level: a floor with 80 wall blocks.
//   BM_NavMeshBuild   building the navigation mesh of the level
//   BM_PathQuery      one path query between random points; the counters
//                     p50_us and p99_us are the median and 99th percentile
//                     of the single query times of the run
//   BM_CrowdUpdate    one frame of 20 walking agents
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// The world each benchmark builds for itself. The engine is handed the navigation system as a raw
// pointer while this struct keeps ownership, so the order of teardown matters.
struct Level {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<NavigationSystem> nav;

    Level() {
        Log::SetConsoleEnabled(false);
        engine = std::make_unique<Engine>();
        nav = std::make_unique<NavigationSystem>();
        engine->AddSystem(nav.get());
        SceneObject* root = SceneObject::Create("Geometry");
        root->AddComponent<NavMeshStatic>();
        SceneObject* floor = SceneObject::Create("Floor");
        floor->GetTransform()->SetParent(root->GetTransform());
        // The box is 1 high, so centring it at -0.5 puts its top at y = 0, the height at which
        // path points and agents are placed.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
        SceneObject* walls = SceneObject::Create("Walls");
        walls->GetTransform()->SetParent(root->GetTransform());
        // The flag is set on the parent, so the 80 blocks below it need no component of their own.
        walls->AddComponent<NavMeshStatic>()->walkable = false;
        // A fixed seed gives the same walls on each run. Every wall takes four draws (x, z, yaw,
        // length), so adding or removing one changes the walls after it.
        SeededRandom rng(777);
        for (int i = 0; i < 80; ++i) {
            SceneObject* w = SceneObject::Create("Wall");
            w->GetTransform()->SetParent(walls->GetTransform());
            // Walls are 2 high and centred at y = 1, so they stand on the floor. A braced list is
            // evaluated left to right, which fixes the order of the random draws.
            w->GetTransform()->SetPosition({rng.Range(-18, 18), 1, rng.Range(-18, 18)});
            w->GetTransform()->SetEulerAngles({0, rng.Range(0, 180), 0});
            w->AddComponent<BoxCollider>()->size = {rng.Range(0.3f, 4), 2, 0.3f};
        }
    }
    // Unregisters the system while both objects are alive, then frees it, then the engine. Freeing
    // nav first would leave the engine holding a dangling pointer.
    ~Level() {
        engine->RemoveSystem(nav.get());
        nav.reset();
        engine.reset();
    }
};

}  // namespace

static void BM_NavMeshBuild(benchmark::State& state) {
    Level level;
    for (auto _ : state) benchmark::DoNotOptimize(level.nav->Build());
    state.counters["tiles"] = level.nav->TileCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

static void BM_PathQuery(benchmark::State& state) {
    Level level;
    // Paths are computed on the built mesh, so this has to come before the first query.
    level.nav->Build();
    SeededRandom rng(777);
    std::vector<double> us;
    NavMeshPath path;
    int complete = 0, total = 0;
    for (auto _ : state) {
        // Points are drawn without regard to the walls, so a query need not find a complete path;
        // complete_pct reports the share that did.
        Vector3 a{rng.Range(-19, 19), 0, rng.Range(-19, 19)}, b{rng.Range(-19, 19), 0, rng.Range(-19, 19)};
        auto t0 = std::chrono::steady_clock::now();
        NavMesh::CalculatePath(a, b, 1, path);
        // The clock is read before push_back runs, so growing the vector is not in the sample. It
        // does count in the benchmark's own mean time, as do the draws and clock reads.
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        complete += path.status == NavMeshPathStatus::PathComplete;
        ++total;
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    // Indexes the sorted samples: with 1,000 queries the median is element 500 and the 99th
    // percentile element 990.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["complete_pct"] = 100.0 * complete / std::max(total, 1);
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

static void BM_CrowdUpdate(benchmark::State& state) {
    Level level;
    level.nav->Build();
    SeededRandom rng(777);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = SceneObject::Create("Enemy");
        o->GetTransform()->SetPosition({rng.Range(-19, 19), 0, rng.Range(-19, 19)});
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = 3;
        a->radius = 0.2f;
        a->height = 0.8f;
        agents.push_back(a);
    }
    // An update with no time passing, so first-update work for the new agents falls outside the
    // timed loop.
    level.nav->Update(0);
    int frame = 0;
    for (auto _ : state) {
        // True on frames 0, 120, 240 and so on, which is every 2 seconds at 1/60 s a frame. Frame
        // 0 gives the agents their first target. At speed 3 an agent covers at most about 6 units
        // before the next one, so many are still walking when it changes. The calls are part of
        // the measured time.
        if (frame++ % 120 == 0)
            for (NavMeshAgent* a : agents) a->SetDestination({rng.Range(-19, 19), 0, rng.Range(-19, 19)});
        level.nav->Update(1.f / 60.f);
    }
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
