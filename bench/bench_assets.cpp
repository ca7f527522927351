// Pools against fresh copies: one hand-out and return from a pool of two or
// more (no instantiation), against instantiating and destroying the same
// small template (a root with three children) each time. Both loops run one
// engine frame per iteration (destroyed objects are released at frame end),
// so the difference between them is the cost that pooling saves.
#include "assets/AssetsTypes.h"
#include "assets/EffectAssetManager.h"
#include "framework/FrameworkTypes.h"

#include "engine/codec/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

const char* kEffect = R"({"name": "Spark", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})";

engine::SceneObject* BuildTemplate(engine::Engine& e) {
    auto json = engine::ParseJson(kEffect);
    return e.BuildFromJson(*json.value, e.AssetScene(), nullptr);
}

void Setup() {
    engine::Log::SetConsoleEnabled(false);
    pellum::common::RegisterFrameworkTypes();
    orvane::indiegame::RegisterAssetsTypes();
}

}  // namespace

static void BM_PoolPullAndPush(benchmark::State& state) {
    Setup();
    engine::Engine e;
    engine::SceneObject* tmpl = BuildTemplate(e);
    auto* pool = engine::SceneObject::Create("Pool")->AddComponent<orvane::indiegame::EffectAssetManager>();
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(tmpl);
        pool->PushInPool(copy->AddComponent<orvane::indiegame::AssetPoolingItem>());
    }
    for (auto _ : state) {
        orvane::indiegame::AssetPoolingItem* item = pool->PullOutPool("Spark");
        pool->PushInPool(item);
        e.RunFrame();
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_PoolPullAndPush)->Unit(benchmark::kNanosecond);

static void BM_InstantiateAndDestroy(benchmark::State& state) {
    Setup();
    engine::Engine e;
    engine::SceneObject* tmpl = BuildTemplate(e);
    for (auto _ : state) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(tmpl);
        engine::SceneObject::DestroyImmediate(copy);
        e.RunFrame();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
