// Per-frame cost of running tweens (one engine frame each iteration).
//   BM_MoveTweens/10000      10,000 transforms each moved by an endless yoyo tween
//   BM_ValueTweens/10000     10,000 float value tweens (getter/setter callbacks)
//   BM_EmptyFrame            the same engine frame with no tweens, for comparison
//   BM_AnimatedModels/100    100 models with a looping 20-curve clip
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

// Targets spread over x = 0 to 99 at y = 1, so tween 250 heads for (50, 1, 0). The loop count of
// -1 keeps the tweens from finishing, so the load stays the same however many iterations the
// library picks.
static void BM_MoveTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    for (int i = 0; i < state.range(0); ++i) {
        Transform* t = SceneObject::Create("t")->GetTransform();
        Tweens::Move(t, {static_cast<float>(i % 100), 1, 0}, 2.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
    // One frame runs untimed, which keeps first-frame work out of the measurement.
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    // Counts one item per tween and frame, so the rate reads as tween updates per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_ValueTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    // Sized once up front: the callbacks below hold references to the elements, and growing the
    // vector would leave them dangling.
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (float& v : values)
        Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.5f).SetLoops(-1, LoopType::Yoyo);
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_EmptyFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    // The same 10,000 objects as BM_MoveTweens/10000, so subtracting this time leaves roughly the
    // cost of the tweens.
    for (int i = 0; i < 10000; ++i) SceneObject::Create("t");
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

static void BM_AnimatedModels(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine e;
    AnimationClip walk("Go");
    walk.wrapMode = WrapMode::Loop;
    // Ten bones with two curves each make the 20 curves; at 100 models that is 2,000 curves a
    // frame.
    for (int b = 0; b < 10; ++b) {
        std::string bone = "Bone" + std::to_string(b);
        walk.SetCurve(bone, "localEulerAngles.x", AnimationCurve({{0, 0, 0, 0}, {0.4f, 30, 0, 0}, {0.8f, 0, 0, 0}}));
        walk.SetCurve(bone, "localPosition.y", AnimationCurve({{0, 0, 0, 0}, {0.4f, 0.1f, 0, 0}, {0.8f, 0, 0, 0}}));
    }
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* model = SceneObject::Create("Model");
        // The child names must equal the curve paths set above, "Bone0" to "Bone9".
        for (int b = 0; b < 10; ++b)
            SceneObject::Create("Bone" + std::to_string(b))->GetTransform()->SetParent(model->GetTransform(), false);
        auto* a = model->AddComponent<Animation>();
        a->AddClip(walk);
        a->Play("Go");
    }
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    // An item here is a whole model, not a curve.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedModels)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
