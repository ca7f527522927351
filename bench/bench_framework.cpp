// SingleEvent::Notify with 100 handlers subscribed to one id (the list is
// copied on change, never on Notify).
#include "framework/SingleEvent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
struct Listener {
    int calls = 0;
    void On(const std::string&, const std::any&) { ++calls; }
};
}  // namespace

static void BM_Notify100Handlers(benchmark::State& state) {
    pellum::common::SingleEvent<std::string> ev;
    std::vector<Listener> ls(100);
    for (auto& l : ls) ev.Subscribe("LoadInteractObjects", {&l, &Listener::On});
    std::any payload = std::string("Level-1-1");
    for (auto _ : state) ev.Notify("LoadInteractObjects", payload);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Notify100Handlers)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
