// Enemy costs on a 40 x 40 level with 40 wall blocks, the girl running in
// circles in the middle (steered through her joystick report every frame,
// so she is heard) and never caught (her item receiver is off).
//
//   BM_ChaseFrame/0    one frame of the level without enemies
//   BM_ChaseFrame/20   one frame with 20 chasing enemies around her: every
//                      0.3 s each casts its 30 sight rays and sets its
//                      agent's destination; counter "chasing" is how many
//                      were in FollowTarget at the end (the rest look for
//                      her behind walls and come back)
//   BM_SightTest       one enemy's sight test (30 rays), the girl in view
// The difference between the two frame figures is the enemies' share.
#include "tests/controls/enemies/EnemiesHarness.h"

#include "levelmaker/ScenceInteractReceiver.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace enemies_test;

struct ChaseLevel {
    EnemiesHarness h;
    PlayerBehaviour* girl = nullptr;
    std::vector<Enemy_Control*> enemies;
    int frame = 0;

    explicit ChaseLevel(int enemyCount) {
        engine::SeededRandom rng(2024);
        for (int i = 0; i < 40; ++i) {
            const engine::Vector3 at{rng.Range(-18, 18), 1, rng.Range(-18, 18)};
            if (std::fabs(at.x) < 4 && std::fabs(at.z) < 4) continue;  // her circle stays clear
            auto* w = engine::SceneObject::Create("Wall");
            w->SetLayer(LayerDefine::Wall);
            w->GetTransform()->SetPosition(at);
            w->GetTransform()->SetEulerAngles({0, rng.Range(0, 180), 0});
            w->AddComponent<engine::BoxCollider>()->size = {rng.Range(0.5f, 4), 2, 0.3f};
            w->AddComponent<engine::NavMeshStatic>()->walkable = false;
        }
        h.nav.Build();
        girl = h.Girl({0, 0, 0});
        girl->Owner()->GetComponent<ScenceInteractReceiver>()->SetEnabled(false);
        for (int i = 0; i < enemyCount; ++i) {
            const float a = 6.2832f * i / enemyCount;
            const float r = 4.f + (i % 3);
            EnemiesHarness::Data d = EnemiesHarness::WithId("b" + std::to_string(i));
            auto* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {r * std::cos(a), 0, r * std::sin(a)},
                                                rng.Range(0, 360), d);
            enemies.push_back(e);
        }
        for (int i = 0; i < 120; ++i) Step();  // everyone has heard her by now
    }
    void Step() {
        const float a = 0.02f * frame++;
        girl->OnJoystickMove({std::cos(a), std::sin(a)});
        h.RunFrames(1);
    }
    int Chasing() const {
        int n = 0;
        for (Enemy_Control* e : enemies) n += e->state == ChaseEnemyState::FollowTarget;
        return n;
    }
};

}  // namespace

static void BM_ChaseFrame(benchmark::State& state) {
    ChaseLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.Step();
    state.counters["chasing"] = level.Chasing();
    state.counters["girl_alive"] = EnemiesHarness::StateOf(level.girl) != PlayerState::Dead;
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(600);

static void BM_SightTest(benchmark::State& state) {
    ChaseLevel level(1);
    Enemy_Control* e = level.enemies.front();
    e->End();
    e->GetTransform()->SetPosition({0, 0, -3});
    e->GetTransform()->SetEulerAngles({0, 0, 0});
    level.girl->GetTransform()->SetPosition({2.9f, 0, 0});  // at the fan's right edge: most rays miss her
    engine::Physics::SyncTransforms();
    for (auto _ : state) benchmark::DoNotOptimize(e->GetEyeTarget());
}
BENCHMARK(BM_SightTest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
