// Costs of the widget layer on a screen of 200 widgets (100 buttons, each
// a sprite with a label caption, in 4 panels of grids of 25).
//   BM_LayoutAndDraw/200    one layout pass and filling the overlay list
//                           (what the widget system does after late update)
//   BM_WidgetFrame/200      a whole engine frame with the input and widget
//                           systems (two layout passes, hit testing, draw)
//   BM_HitTest/200          one IsPointerOverUI query at a random point
//   BM_RelabelAll/200       layout and draw when all 100 captions get new
//                           text each frame (every line re-rasterised)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetSystem.h"
#include "engine/widgets/WidgetTypes.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Screen200 {
    InputSystem input;
    WidgetSystem widgets;
    Engine engine;
    std::vector<Label*> labels;

    Screen200() {
        Log::SetConsoleEnabled(false);
        RegisterWidgetTypes();
        Input::Reset();
        Input::SetScreenSize({1920, 1080});
        engine.AddSystem(&input);
        engine.AddSystem(&widgets);
        SceneObject* root = SceneObject::Create("UIRootAnchor");
        root->AddComponent<UIRoot>();
        for (int p = 0; p < 4; ++p) {
            SceneObject* panel = SceneObject::Create("Panel" + std::to_string(p));
            panel->GetTransform()->SetParent(root->GetTransform(), false);
            panel->GetTransform()->SetLocalPosition({-480.f + 320.f * static_cast<float>(p), 300, 0});
            panel->AddComponent<Panel>()->depth = p;
            auto* grid = panel->AddComponent<Grid>();
            grid->cellWidth = 60;
            grid->cellHeight = 120;
            grid->maxPerLine = 5;
            for (int i = 0; i < 25; ++i) {
                SceneObject* b = SceneObject::Create("Btn" + std::to_string(i));
                b->GetTransform()->SetParent(panel->GetTransform(), false);
                auto* s = b->AddComponent<Sprite>();
                s->SetSize(56, 110);
                s->color = {0.2f, 0.3f, 0.5f, 0.8f};
                b->AddComponent<Button>();
                SceneObject* cap = SceneObject::Create("caption");
                cap->GetTransform()->SetParent(b->GetTransform(), false);
                auto* l = cap->AddComponent<Label>();
                l->text = "Level " + std::to_string(p * 25 + i + 1);
                l->fontSize = 14;
                labels.push_back(l);
            }
        }
        engine.RunFrames(2);  // text rasterised, grids laid out
    }
};

}  // namespace

static void BM_LayoutAndDraw(benchmark::State& state) {
    Screen200 s;
    DrawList2D list;
    for (auto _ : state) {
        list.Clear();
        s.widgets.Layout();
        s.widgets.Draw(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["widgets"] = s.widgets.Stats().widgets;
    state.counters["commands"] = s.widgets.Stats().commands;
    state.SetItemsProcessed(state.iterations() * s.widgets.Stats().widgets);
}
BENCHMARK(BM_LayoutAndDraw)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_WidgetFrame(benchmark::State& state) {
    Screen200 s;
    for (auto _ : state) s.engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * s.widgets.Stats().widgets);
}
BENCHMARK(BM_WidgetFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_HitTest(benchmark::State& state) {
    Screen200 s;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
    int hits = 0;
    for (auto _ : state) hits += WidgetSystem::IsPointerOverUI({x(rng), y(rng)}) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTest)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_RelabelAll(benchmark::State& state) {
    Screen200 s;
    DrawList2D list;
    int n = 0;
    for (auto _ : state) {
        for (Label* l : s.labels) l->SetText(std::to_string(++n));
        list.Clear();
        s.widgets.Layout();
        s.widgets.Draw(list);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.labels.size()));
}
BENCHMARK(BM_RelabelAll)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
