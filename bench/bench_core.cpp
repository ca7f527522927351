// Per-frame costs of the engine core.
//   BM_UpdateComponents/10000   one frame with 10,000 components overriding Update
//   BM_ResumeRoutines/10000     one frame in which 10,000 routines resume from NextFrame
//   BM_WaitingRoutines/10000    one frame with 10,000 routines still waiting (game seconds)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
// The smallest Update with a visible effect: one float addition, so the measured frame is nearly
// all the engine's cost of reaching each component.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.f; }
};
// Overrides nothing; it exists because routines are started on a component.
struct Host : Component {};

// Never finishes: each resume goes straight back to waiting, so the number of live routines stays
// the same in every timed frame.
Routine Loop() {
    for (;;) co_await NextFrame();
}
// A billion seconds is about 31 years, so no wait runs out while frames are being timed.
Routine Sleep() {
    co_await WaitForSeconds(1e9f);
}
}  // namespace

static void BM_UpdateComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    for (int i = 0; i < state.range(0); ++i) SceneObject::Create("s")->AddComponent<Spinner>();
    // One frame outside the timed loop keeps first-frame work on the new components out of the
    // figure.
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    // Counts component updates, not frames: 500 iterations with 10,000 components report 5,000,000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_ResumeRoutines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    Host* h = SceneObject::Create("h")->AddComponent<Host>();
    for (int i = 0; i < state.range(0); ++i) h->StartRoutine(Loop());
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_WaitingRoutines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    Host* h = SceneObject::Create("h")->AddComponent<Host>();
    for (int i = 0; i < state.range(0); ++i) h->StartRoutine(Sleep());
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    // Items here are routines left waiting, none resumed.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
