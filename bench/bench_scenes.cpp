// The real level scenes in a 1280 x 720 window on SDL's offscreen driver
// (Mesa llvmpipe; LP_NUM_THREADS sets its threads): the whole game as it
// runs for a player, against a bare SDL + OpenGL loop replaying the very
// frame the engine drew (every clear and draw, with the same programs,
// uniforms, meshes, textures, shadow map and state; DrawListReplay.h).
// Scenes: Level-1-1 (overlook view), Level-1-2 (side view), and the heavy
// test levels of tests/perf (40 items of every kind, 20 enemies, chapter-4
// shadows) in the overlook view (Level-4-2) and the side view (Level-4-3).
//
// BM_SceneRender/SCENE
//   The level entered from the start menu, the girl standing, two more
//   seconds; the next frame is captured. Then both loops run in alternating
//   bursts of `burst_s` seconds (engine, bare, engine, bare, ...), each
//   frame ending with glFinish, the engine's frame being everything it does
//   (input, logic, physics, navigation, render, the swap). Pair by pair the
//   ratio engine fps / bare fps; `ratio` is the median of the pairs.
//   reported time   the engine's median frame
//   engine_fps, bare_fps   medians over the bursts
//   engine_cpu_ms, bare_cpu_ms   the main thread's CPU time a frame (median
//                   over the bursts): API calls, the driver's vertex work,
//                   and for the engine its logic and render bookkeeping
//   draws           draw calls in the captured frame (clears not counted)
//
// BM_FramePacing/Level-1-1, BM_FramePacing/heavy-Level-4-2, BM_FramePacing/heavy-Level-4-3-side
//   The level for 3600 frames (a minute at the 60 fps cap a player has),
//   the girl walking up and down (W and S held in turn, two seconds each).
//   frame_* are the times between frame starts (what the screen shows),
//   work_* each frame's own time up to its Present; frame_max_at is the
//   number of the slowest frame (0 to 3599, a multiple of 120 is a turn).
//   p99_minus_median_ms is the pacing figure. For a real window run it
//   under a display: xvfb-run with SDL_VIDEODRIVER=x11.
//
// Modes for memory figures (bench/memory.sh runs them under /usr/bin/time):
//   bench_scenes --capture LEVEL FILE [--heavy]   writes the captured frame
//   bench_scenes --replay FILE SECONDS            a bare window replaying it
// For a profile of the engine's own frame (perf record on it):
//   bench_scenes --profile LEVEL SECONDS [--heavy]  the settled level's frames
//                                                   only, nothing replayed
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "DrawListReplay.h"
#include "GameRun.h"
#include "ThreadCpu.h"
#include "engine/render/DrawListExport.h"
#include "engine/render/RenderSystem.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using namespace bench_game;

struct QuietLog {
    QuietLog() { engine::Log::SetConsoleEnabled(false); }
} quietLog;

struct Scene {
    std::string label, level;
    bool heavy;
};
const Scene kScenes[] = {{"Level-1-1", "Level-1-1", false},
                         {"Level-1-2", "Level-1-2", false},
                         {"heavy-Level-4-2", "Level-4-2", true},
                         {"heavy-Level-4-3-side", "Level-4-3", true}};

engine::WindowOptions BenchWindow(bool capped) {
    engine::WindowOptions w;
    w.title = "bench";
    w.width = 1280;
    w.height = 720;
    w.resizable = false;
    w.vsync = false;
    w.frameCap = capped ? 60 : 0;
    return w;
}

// Enters the level in a windowed run and waits until the girl has stood
// for two seconds; "" or the reason it failed.
std::string Settle(GameRun& run, const Scene& s, bool capped) {
    if (!run.Started()) return "no window";
    std::string player;
    run.onEvent = [&](std::string_view kind, std::string_view detail) {
        if (kind == "player") player = detail;
    };
    if (!EnterLevel(run, s.level)) return "the level was not entered";
    // The options applied at boot set the player's vsync and cap.
    if (auto* r = engine::RenderSystem::Current()) {
        r->SetVsync(false);
        r->SetFrameCap(capped ? 60 : 0);
    }
    if (!run.RunUntil([&] { return player == "Stand"; }, 4000)) return "the girl never stood";
    for (int i = 0; i < 120; ++i) run.Frame();
    run.onEvent = nullptr;
    return "";
}

// The next frame's draw list; `pixels` gets what it drew.
std::shared_ptr<engine::DrawListExport> CaptureFrame(GameRun& run, std::vector<uint8_t>* pixels = nullptr) {
    auto frame = std::make_shared<engine::DrawListExport>();
    engine::RenderSystem::Current()->CaptureNextFrame(frame);
    run.Frame([&] {
        glFinish();
        if (pixels) *pixels = bench_replay::DrawListReplay::ReadBack(1280, 720);
    });
    return frame;
}

// Mean difference per channel (0..255) of two pictures of the same size.
double ImageDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

void BM_SceneRender(benchmark::State& state, const Scene& s) {
    const double burst = 1.0;
    const int pairs = 5;
    std::vector<std::string> extra;
    if (s.heavy) extra.push_back(HeavyLevels());
    engine::WindowOptions w = BenchWindow(false);
    GameRun run(RealContent(), extra, &w);
    if (std::string why = Settle(run, s, false); !why.empty()) return state.SkipWithError(why.c_str());
    SDL_Window* gameWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext gameContext = SDL_GL_GetCurrentContext();
    std::vector<uint8_t> enginePixels, barePixels;
    auto frame = CaptureFrame(run, &enginePixels);
    if (!frame->complete) return state.SkipWithError("the frame was not captured");
    bench_replay::DrawListReplay bare;
    std::string error;
    if (!bare.Open(*frame, error)) return state.SkipWithError(error.c_str());
    // The replay must draw the engine's picture.
    bare.Frame(&barePixels);
    if (std::getenv("QR_BENCH_DUMP")) {
        for (const auto& c : frame->commands)
            std::fprintf(stderr, "%s target %d prog %d count %d inst %d vp %d %d %d %d mask %x col %.2f %.2f %.2f depth %d blend %d\n",
                         c.clear ? "clear" : "draw", c.target, c.program, c.count, c.instances, c.state.viewport[0],
                         c.state.viewport[1], c.state.viewport[2], c.state.viewport[3], c.clearMask, c.clearColor[0],
                         c.clearColor[1], c.clearColor[2], c.state.depthTest, c.state.blend);
        std::fprintf(stderr, "gl error %x\n", glGetError());
    }
    state.counters["image_diff"] = ImageDifference(enginePixels, barePixels);
    if (const char* dump = std::getenv("QR_BENCH_DUMP")) {
        // Both pictures as PPM files, for a look when they differ.
        for (auto [name, px] : {std::pair{"engine", &enginePixels}, std::pair{"bare", &barePixels}}) {
            std::ofstream out(std::string(dump) + "-" + s.label + "-" + name + ".ppm", std::ios::binary);
            out << "P6 1280 720 255\n";
            for (int y = 719; y >= 0 && px->size() == 1280u * 720 * 4; --y)
                for (int x = 0; x < 1280; ++x) out.write(reinterpret_cast<const char*>(px->data()) + (y * 1280 + x) * 4, 3);
        }
    }
    SDL_Window* bareWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext bareContext = SDL_GL_GetCurrentContext();

    // Fps of `frameFn` over a burst; each frame's time into `times`, the
    // main thread's CPU time a frame into `cpuMs`.
    auto runBurst = [&](auto frameFn, std::vector<double>& times, std::vector<double>& cpuMs) {
        auto start = Clock::now();
        const double cpu0 = bench_cpu::ThreadCpuSeconds();
        int n = 0;
        while (Seconds(start, Clock::now()) < burst) {
            auto t0 = Clock::now();
            frameFn();
            times.push_back(Seconds(t0, Clock::now()));
            ++n;
        }
        cpuMs.push_back((bench_cpu::ThreadCpuSeconds() - cpu0) * 1e3 / std::max(n, 1));
        return n / Seconds(start, Clock::now());
    };
    std::vector<double> engineFps, bareFps, ratios, engineTimes, bareTimes, engineCpu, bareCpu;
    for (int warm = 0; warm < 10; ++warm) bare.Frame();
    SDL_GL_MakeCurrent(gameWindow, gameContext);
    for (int warm = 0; warm < 10; ++warm) run.Frame([] { glFinish(); });
    for (auto _ : state) {
        for (int p = 0; p < pairs; ++p) {
            SDL_GL_MakeCurrent(gameWindow, gameContext);
            double e = runBurst([&] { run.Frame([] { glFinish(); }); }, engineTimes, engineCpu);
            SDL_GL_MakeCurrent(bareWindow, bareContext);
            double b = runBurst([&] { bare.Frame(); }, bareTimes, bareCpu);
            engineFps.push_back(e);
            bareFps.push_back(b);
            ratios.push_back(b > 0 ? e / b : 0);
        }
        state.SetIterationTime(Median(engineTimes));
    }
    SDL_GL_MakeCurrent(gameWindow, gameContext);
    state.counters["engine_fps"] = Median(engineFps);
    state.counters["bare_fps"] = Median(bareFps);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["engine_median_ms"] = Median(engineTimes) * 1e3;
    state.counters["bare_median_ms"] = Median(bareTimes) * 1e3;
    state.counters["engine_cpu_ms"] = Median(engineCpu);
    state.counters["bare_cpu_ms"] = Median(bareCpu);
    state.counters["draws"] = frame->DrawCount();
    state.counters["log_errors"] = run.errors;
}

void BM_FramePacing(benchmark::State& state, const Scene& s) {
    engine::WindowOptions w = BenchWindow(true);
    std::vector<std::string> extra;
    if (s.heavy) extra.push_back(HeavyLevels());
    GameRun run(RealContent(), extra, &w);
    if (std::string why = Settle(run, s, true); !why.empty()) return state.SkipWithError(why.c_str());
    std::vector<double> intervals, work;
    auto key = [](const char* name, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.name = name;
        engine::Input::Push(e);
    };
    for (auto _ : state) {
        const int frames = 3600;
        for (int i = 0; i < frames; ++i) {
            if (i % 120 == 0) {
                const bool up = (i / 120) % 2 == 0;
                key(up ? "S" : "W", false);
                key(up ? "W" : "S", true);
            }
            intervals.push_back(run.Frame([] { glFinish(); }));
            work.push_back(run.lastWork);
        }
        key("W", false);
        key("S", false);
        state.SetIterationTime(Median(intervals));
    }
    auto pct = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
    };
    state.counters["frame_median_ms"] = Median(intervals) * 1e3;
    state.counters["frame_p99_ms"] = pct(intervals, 0.99) * 1e3;
    state.counters["frame_max_ms"] = pct(intervals, 1.0) * 1e3;
    state.counters["frame_max_at"] =
        static_cast<double>(std::max_element(intervals.begin(), intervals.end()) - intervals.begin());
    state.counters["p99_minus_median_ms"] = (pct(intervals, 0.99) - Median(intervals)) * 1e3;
    state.counters["work_median_ms"] = Median(work) * 1e3;
    state.counters["work_p99_ms"] = pct(work, 0.99) * 1e3;
    state.counters["log_errors"] = run.errors;
}

// Enters `level` in a windowed run, waits for the girl to stand and hands
// the run to `fn`; 1 (and the reason, after `mode`) when that fails.
template <class Fn>
int WithSettledLevel(const std::string& level, bool heavy, const char* mode, Fn fn) {
    Scene s{level, level, heavy};
    std::vector<std::string> extra;
    if (heavy) extra.push_back(HeavyLevels());
    engine::WindowOptions w = BenchWindow(false);
    GameRun run(RealContent(), extra, &w);
    if (std::string why = Settle(run, s, false); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", mode, why.c_str());
        return 1;
    }
    return fn(run);
}

int CaptureMode(const std::string& level, const std::string& file, bool heavy) {
    return WithSettledLevel(level, heavy, "capture", [&](GameRun& run) {
        auto frame = CaptureFrame(run);
        if (!frame->complete || !frame->Save(file)) {
            std::fprintf(stderr, "capture: could not capture or write %s\n", file.c_str());
            return 1;
        }
        std::printf("captured %d draws into %s\n", frame->DrawCount(), file.c_str());
        return 0;
    });
}

int ProfileMode(const std::string& level, double seconds, bool heavy) {
    return WithSettledLevel(level, heavy, "profile", [&](GameRun& run) {
        auto start = Clock::now();
        const double cpu0 = bench_cpu::ThreadCpuSeconds();
        int n = 0;
        while (Seconds(start, Clock::now()) < seconds) {
            run.Frame([] { glFinish(); });
            ++n;
        }
        std::printf("%d frames, %.1f fps, main thread %.3f ms CPU a frame\n", n, n / Seconds(start, Clock::now()),
                    (bench_cpu::ThreadCpuSeconds() - cpu0) * 1e3 / std::max(n, 1));
        return 0;
    });
}

int ReplayMode(const std::string& file, double seconds) {
    auto frame = engine::DrawListExport::Load(file);
    if (!frame) {
        std::fprintf(stderr, "replay: %s is not a captured frame\n", file.c_str());
        return 1;
    }
    bench_replay::DrawListReplay bare;
    std::string error;
    if (!bare.Open(*frame, error)) {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 1;
    }
    auto start = Clock::now();
    int n = 0;
    while (Seconds(start, Clock::now()) < seconds) {
        bare.Frame();
        ++n;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("replayed %d frames, %.1f fps, peak resident %ld KB\n", n, n / Seconds(start, Clock::now()), ru.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (argc >= 4 && std::strcmp(argv[1], "--capture") == 0)
        return CaptureMode(argv[2], argv[3], argc >= 5 && std::strcmp(argv[4], "--heavy") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "--profile") == 0)
        return ProfileMode(argv[2], std::atof(argv[3]), argc >= 5 && std::strcmp(argv[4], "--heavy") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "--replay") == 0) return ReplayMode(argv[2], std::atof(argv[3]));
    for (const Scene& s : kScenes)
        benchmark::RegisterBenchmark(("BM_SceneRender/" + s.label).c_str(), [&s](benchmark::State& st) { BM_SceneRender(st, s); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Scene* s : {&kScenes[0], &kScenes[2], &kScenes[3]})
        benchmark::RegisterBenchmark(("BM_FramePacing/" + s->label).c_str(), [s](benchmark::State& st) { BM_FramePacing(st, *s); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
