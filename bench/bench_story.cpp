// Story costs.
//
//   BM_ReadOpening      reading the shipped opening (Story-1-1, 25 actions)
//                       from its text into actions
//   BM_StoryFrame/N     one frame of a story playing N figures at once, each
//                       born, walking a four-point path and turning, with
//                       its clips cross-fading (the story camera follows the
//                       first); the timeline's clock and executors, the path
//                       and rotation tweens and the animation players
// Release, on the shared 15-core build machine under load (25 Dec):
// ReadOpening 73 us (50 MB/s), StoryFrame/1 0.8 us, /10 5.2 us, /40 24 us,
// so about 0.6 us per figure and frame.
#include "support/EngineHarness.h"

#include "storymaker/SMTimeLine.h"
#include "storymaker/StoryTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/AppPaths.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ReadOpening(benchmark::State& state) {
    engine::RegisterAnimationTypes();
    orvane::indiegame::RegisterStoryTypes();
    const std::string text = Slurp(engine::AppPaths::FindDefaultContentRoot() + "/Resources/Story-1-1.json");
    for (auto _ : state) {
        auto story = pellum::storymaker::SMAssets::Parse(text, "Story-1-1");
        benchmark::DoNotOptimize(story);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadOpening);

void BM_StoryFrame(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    testing_support::EngineHarness h;
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    orvane::indiegame::RegisterStoryTypes();
    h.AddTemplate("StroyCamera", R"({"name":"StroyCamera","components":[{"type":"pellum.storymaker.SMCameraCtr"}]})");
    std::string actions;
    for (int i = 0; i < figures; ++i) {
        const std::string obj = "Fig/" + std::to_string(i);
        const std::string x = std::to_string(i * 2);
        h.AddTemplate(obj, R"({"name":"F","components":[{"type":"engine.Animation","clip":"Idle","clips":[
            {"name":"Idle","length":2,"wrapMode":2,"curves":[{"path":"","property":"localPosition.y","keys":[[0,0,0,0],[1,0.1,0,0],[2,0,0,0]]}]},
            {"name":"Walk","length":1,"wrapMode":2,"curves":[{"path":"","property":"localEulerAngles.z","keys":[[0,-5,0,0],[0.5,5,0,0],[1,-5,0,0]]}]}]}]})");
        actions += (actions.empty() ? "" : ",") + std::string(R"({"type":"SABorn","obj":")") + obj +
                   R"(","duration":3600,"anim":"Idle"},{"type":"SAMove","obj":")" + obj +
                   R"(","anim":"Walk","duration":3600,"points":[[)" + x + R"(,0,0],[)" + x + R"(,0,5],[)" + x +
                   R"(,0,10],[)" + x + R"(,0,15]]},{"type":"SARotate","obj":")" + obj +
                   R"(","duration":3600,"euler":[0,3600,0]})";
    }
    actions += R"(,{"type":"SACameraFocus","obj":"Fig/0","duration":3600})";
    auto story = pellum::storymaker::SMAssets::Parse(R"({"actionList":[)" + actions + "]}", "Bench");
    engine::Ref<pellum::storymaker::SMTimeLine> timeline;
    auto start = [&] {
        timeline = engine::SceneObject::Create("Story")->AddComponent<pellum::storymaker::SMTimeLine>();
        timeline->Run(story, {});
        h.RunFrames(2);
    };
    start();
    const double executors = static_cast<double>(timeline->executorlist.size());
    for (auto _ : state) {
        h.RunFrames(1);
        if (!timeline || !timeline->isRunning()) {  // an hour of story time has gone by
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    state.counters["executors"] = executors;
}
BENCHMARK(BM_StoryFrame)->Arg(1)->Arg(10)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
