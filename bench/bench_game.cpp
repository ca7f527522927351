// The whole game, in-process and headless: the real content/, null devices,
// the fixed 1/60 s step, a fresh temporary data folder per run. Frames are
// counted from the first RunFrame after the scene load; wall times are the
// host's steady clock around whole frames (input pump, frame, present).
//
// BM_BootToStartMenu/cold: the process's first boot (cold=1 when it was),
// with the one-time costs a launch pays (lazily bound libraries, font and
// music reads); /warm: three more boots in the same process.
//   beyond_cards_ms the figure: boot to the start menu without the logo
//                   cards' waits, i.e. the Boot scene load plus every frame
//                   until "UI_StartMenu" shows, less the card frames
//                   (load_ms + rest_ms; also the reported time). Only
//                   /cold is a launch: run the program once per figure.
// With QR_BENCH_FRAMES set, the frames counted in rest are listed on stderr
// with their times and trace events.
// BM_BootToStartMenu/cold-paced: the same launch with every frame held to
// 1/60 s as the game's frame cap holds it (the holds are not counted): the
// cards then last their real seconds, as they do for a player, and what the
// boot hands to its background thread meanwhile is ready when it is
// needed. Run it alone (--benchmark_filter) for a cold figure.
//   load_ms         LoadScene("Boot") and the options applied after it
//   card_frames/_ms frames after the first with a "UI_Logo*" card showing at
//                   both their start and end: fixed waits in game time, the
//                   part a faster machine cannot shorten (they include the
//                   second and third cards' loads: card_max_ms is the
//                   slowest of them, card_median_us a plain waiting frame)
//   rest_frames/_ms the other frames: the first frame (every Boot object's
//                   Start; the first card already shows from the load), the
//                   last card's close, update check (no host), pools,
//                   settings, the start menu's show
//   first_frame_ms  the first frame alone (part of rest)
//   total_*         all of it, cards included
//
// BM_BuildFortyItemLevel (one level entry)
//   The content is the real one with Level-1-1's item list replaced by 40
//   records (its own start and end points plus 38 pooled templates).
//   frames          frames from the "LoadInteractObjects" notice (its frame
//                   counts as 1) to the 40th "item.build"
//   window_ms       wall time of those frames
//   notice_frame_ms the notice's frame: the end of the level scene load,
//                   the notice, the list read and the first build;
//                   after_notice_ms is its part from the notice on
//   reported time   mean of the other build frames (one item each);
//                   build_median_us their median
//   idle_frame_us   median frame of the same level in the 30 frames after
//                   the last build (build_median_us - idle_frame_us is the
//                   cost of one item)
//
// BM_Level11GirlRunning (one frame per iteration, 300)
//   Level-1-1 entered through the game flow, the girl standing, then "W"
//   held so she runs; each iteration is one frame.
//   reported time   mean frame; median_us the median frame
//   moved           her distance over the timed frames (she must be running)
//   objects_*       scene objects before and after (growth = a leak per frame)
//
// BM_EmptySceneFrame (one frame per iteration, 300)
//   The same engine, systems and null devices with a scene holding only a
//   camera. level_minus_empty_us: the Level-1-1 median less this median,
//   when both ran in this process.
//
// Fixed iteration counts keep a full run to a few seconds; CI only builds
// this program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "GameRun.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using namespace bench_game;

// Quiet logs for the whole program: a bench run prints only its table.
// The main thread's CPU time: a frame much longer than it waited (for a
// background job) or was kept off its core.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct QuietLog {
    QuietLog() { engine::Log::SetConsoleEnabled(false); }
} quietLog;

// ------------------------------------------------------------------ boot

void BootToStartMenu(benchmark::State& state, bool paced) {
    const bool cold = GameRun::Count() == 0;
    double load = 0, card = 0, rest = 0, first = 0, cardFrames = 0, restFrames = 0, errors = 0;
    double cardMedian = 0, cardMax = 0;
    for (auto _ : state) {
        GameRun run(RealContent());
        if (!run.Started()) return state.SkipWithError("the headless platform did not start");
        run.paced = paced;
        auto t0 = Clock::now();
        if (!run.Boot()) return state.SkipWithError("Boot did not load");
        double loadS = Seconds(t0, Clock::now());
        double cardS = 0, restS = 0;
        int cardN = 0, restN = 0;
        std::vector<double> cardTimes;
        bool menu = false;
        const bool dump = std::getenv("QR_BENCH_FRAMES") != nullptr;
        std::string frameEvents;
        if (dump)
            run.onEvent = [&](std::string_view kind, std::string_view detail) {
                frameEvents.append(kind).append("=").append(detail.substr(0, 40)).append(" ");
            };
        for (int i = 0; i < kBootFrameLimit && !menu; ++i) {
            bool before = CardShowing();
            frameEvents.clear();
            const double cpu0 = ThreadCpuSeconds();
            double s = run.Frame();
            if (dump && (!before || !CardShowing() || i == 0))
                std::fprintf(stderr, "boot %4d %7.3f ms (cpu %7.3f)  %s\n", i, s * 1e3, (ThreadCpuSeconds() - cpu0) * 1e3,
                             frameEvents.c_str());
            if (i == 0) first += s;
            bool after = CardShowing();
            if (i > 0 && before && after) {
                cardS += s;
                cardTimes.push_back(s);
                ++cardN;
            } else {
                restS += s;
                ++restN;
            }
            menu = Showing("UI_StartMenu");
        }
        if (!menu) return state.SkipWithError("the start menu never showed");
        if (cardTimes.empty()) return state.SkipWithError("no logo card showed");
        state.SetIterationTime(loadS + restS);
        load += loadS;
        card += cardS;
        rest += restS;
        cardFrames += cardN;
        cardMedian += Median(cardTimes);
        cardMax = std::max(cardMax, *std::max_element(cardTimes.begin(), cardTimes.end()));
        restFrames += restN;
        errors += run.errors;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["beyond_cards_ms"] = (load + rest) / n * 1e3;
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["card_frames"] = cardFrames / n;
    state.counters["card_ms"] = card / n * 1e3;
    state.counters["card_median_us"] = cardMedian / n * 1e6;
    state.counters["card_max_ms"] = cardMax * 1e3;
    state.counters["rest_frames"] = restFrames / n;
    state.counters["rest_ms"] = rest / n * 1e3;
    state.counters["first_frame_ms"] = first / n * 1e3;
    state.counters["total_frames"] = (cardFrames + restFrames) / n;
    state.counters["total_ms"] = (load + card + rest) / n * 1e3;
    state.counters["log_errors"] = errors / n;
    state.counters["cold"] = cold ? 1 : 0;
}
void BM_BootToStartMenu(benchmark::State& state) { BootToStartMenu(state, false); }
void BM_BootToStartMenuPaced(benchmark::State& state) { BootToStartMenu(state, true); }
BENCHMARK(BM_BootToStartMenu)->Name("BM_BootToStartMenu/cold")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToStartMenu)->Name("BM_BootToStartMenu/warm")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToStartMenuPaced)->Name("BM_BootToStartMenu/cold-paced")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ frame cost

constexpr int kTimedFrames = 300;
double level11MedianUs = -1;

void BM_Level11GirlRunning(benchmark::State& state) {
    GameRun run(RealContent());
    if (!run.Started()) return state.SkipWithError("the headless platform did not start");
    std::string player;
    run.onEvent = [&](std::string_view kind, std::string_view detail) {
        if (kind == "player") player = detail;
    };
    if (!EnterLevel(run, "Level-1-1")) return state.SkipWithError("Level-1-1 was not entered");
    if (!run.RunUntil([&] { return player == "Stand"; }, 2000)) return state.SkipWithError("the girl never stood");
    engine::SceneObject* girl = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    if (!girl) return state.SkipWithError("no girl");
    engine::InputEvent w;
    w.kind = engine::InputEvent::Kind::KeyDown;
    w.name = "W";
    engine::Input::Push(w);
    run.Frame();  // the key applies and she starts off
    const engine::Vector3 from = girl->GetTransform()->Position();
    const double objectsBefore = static_cast<double>(run.Engine().ObjectCount());
    std::vector<double> frames;
    for (auto _ : state) {
        double s = run.Frame();
        frames.push_back(s);
        state.SetIterationTime(s);
    }
    const engine::Vector3 to = girl->GetTransform()->Position();
    level11MedianUs = Median(frames) * 1e6;
    state.counters["median_us"] = level11MedianUs;
    state.counters["moved"] = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    state.counters["running_at_end"] = player == "Move" ? 1 : 0;
    state.counters["objects_before"] = objectsBefore;
    state.counters["objects_after"] = static_cast<double>(run.Engine().ObjectCount());
    state.counters["log_errors"] = run.errors;
}
BENCHMARK(BM_Level11GirlRunning)->UseManualTime()->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    GameRun run(RealContent());
    if (!run.Started()) return state.SkipWithError("the headless platform did not start");
    engine::Scene* scene = run.Engine().CreateScene("Empty");
    run.Engine().SetActiveScene(scene);
    engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    for (int i = 0; i < 10; ++i) run.Frame();
    std::vector<double> frames;
    for (auto _ : state) {
        double s = run.Frame();
        frames.push_back(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = Median(frames) * 1e6;
    if (level11MedianUs >= 0) state.counters["level_minus_empty_us"] = level11MedianUs - Median(frames) * 1e6;
}
BENCHMARK(BM_EmptySceneFrame)->UseManualTime()->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------- level start

// BM_LevelStart/NAME (one level entry from the start menu)
//   notice_frame_ms  the frame that sends "LoadInteractObjects": the end of
//                    the level scene load, the list read, the first build
//                    and the chapter music's start
//   max_frame_ms     the slowest frame from the one after the entry to the
//                    girl's first "Stand" (the level build); its frame
//                    number counted from the notice is max_frame_at
//   frames           frames from the notice to her first "Stand"
//   navmesh_ms       the level's navigation mesh build on its worker (wall
//                    time; it runs while those frames do)
//   reported time    the notice frame
// BM_LevelStart/paced-NAME: the same with every frame from the level's
// entry held to 1/60 s as the game's frame cap holds it (not counted in the
// times): the loading screen's second lasts a second, as in play.
// With QR_BENCH_FRAMES set, every frame is listed on stderr with its time
// and the trace events it sent ("frame N": N counted from the notice, -1
// before it; "after N": the two seconds after she stands, not counted):
// which item's build, screen or log line a slow frame had.
void LevelStart(benchmark::State& state, const std::string& level, bool heavy, bool paced = false) {
    for (auto _ : state) {
        std::vector<std::string> extra;
        if (heavy) extra.push_back(HeavyLevels());
        GameRun run(RealContent(), extra);
        if (!run.Started()) return state.SkipWithError("the headless platform did not start");
        bool noticed = false;
        pellum::common::GlobalEvent::EventHandler onNotice{[&](const std::string&, const std::any&) { noticed = true; }};
        pellum::common::GlobalEvent::Instance().Subscribe("LoadInteractObjects", onNotice);
        std::string player;
        const bool dump = std::getenv("QR_BENCH_FRAMES") != nullptr;
        std::string frameEvents;
        run.onEvent = [&](std::string_view kind, std::string_view detail) {
            if (kind == "player") player = detail;
            if (dump) frameEvents.append(kind).append("=").append(detail.substr(0, 40)).append(" ");
        };
        if (!EnterLevel(run, level)) {
            pellum::common::GlobalEvent::Instance().Unsubscribe("LoadInteractObjects", onNotice);
            return state.SkipWithError("the level was not entered");
        }
        run.paced = paced;
        double notice = 0, worst = 0;
        int worstAt = -1, afterNotice = -1;
        for (int i = 0; i < 2000 && player != "Stand"; ++i) {
            const bool before = noticed;
            frameEvents.clear();
            const double cpu0 = ThreadCpuSeconds();
            const double s = run.Frame();
            const double cpu = ThreadCpuSeconds() - cpu0;
            if (!before && noticed) {
                notice = s;
                afterNotice = 0;
            } else if (afterNotice >= 0) {
                ++afterNotice;
            }
            if (s > worst) {
                worst = s;
                worstAt = afterNotice;
            }
            if (dump)
                std::fprintf(stderr, "frame %4d %7.3f ms (cpu %7.3f)  %s\n", afterNotice, s * 1e3, cpu * 1e3,
                             frameEvents.c_str());
        }
        // The listing goes on for two seconds of her standing (not counted).
        for (int i = 0; dump && player == "Stand" && i < 120; ++i) {
            frameEvents.clear();
            const double cpu0 = ThreadCpuSeconds();
            const double s = run.Frame();
            std::fprintf(stderr, "after %4d %7.3f ms (cpu %7.3f)  %s\n", i + 1, s * 1e3, (ThreadCpuSeconds() - cpu0) * 1e3,
                         frameEvents.c_str());
        }
        pellum::common::GlobalEvent::Instance().Unsubscribe("LoadInteractObjects", onNotice);
        if (player != "Stand") return state.SkipWithError("the girl never stood");
        state.SetIterationTime(notice);
        state.counters["notice_frame_ms"] = notice * 1e3;
        state.counters["max_frame_ms"] = worst * 1e3;
        state.counters["max_frame_at"] = worstAt;
        state.counters["frames"] = afterNotice;
        // Read after the window: reading it joins the build.
        if (engine::NavigationSystem* nav = engine::NavigationSystem::Current())
            state.counters["navmesh_ms"] = nav->LastBuildMilliseconds();
        state.counters["log_errors"] = run.errors;
    }
}
BENCHMARK_CAPTURE(LevelStart, Level_1_1, std::string("Level-1-1"), false)
    ->Name("BM_LevelStart/Level-1-1")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, Level_1_2, std::string("Level-1-2"), false)
    ->Name("BM_LevelStart/Level-1-2")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, Level_4_2, std::string("Level-4-2"), true)
    ->Name("BM_LevelStart/heavy-Level-4-2")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, paced_Level_1_1, std::string("Level-1-1"), false, true)
    ->Name("BM_LevelStart/paced-Level-1-1")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, paced_Level_1_2, std::string("Level-1-2"), false, true)
    ->Name("BM_LevelStart/paced-Level-1-2")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, paced_Level_4_2, std::string("Level-4-2"), true, true)
    ->Name("BM_LevelStart/paced-heavy-Level-4-2")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_HeavyLevelFrame (one frame per iteration, 600)
//   The heavy test level (40 items of every kind, 20 enemies patrolling and
//   looking round, shadows on) with the girl standing: items, enemies,
//   physics, navigation and the null devices, no drawing.
//   reported time   mean frame; median_us the median, p99_us the 99th
//                   percentile
void BM_HeavyLevelFrame(benchmark::State& state) {
    GameRun run(RealContent(), {HeavyLevels()});
    if (!run.Started()) return state.SkipWithError("the headless platform did not start");
    std::string player;
    int enemyEvents = 0;
    run.onEvent = [&](std::string_view kind, std::string_view detail) {
        if (kind == "player") player = detail;
        if (kind == "enemy") ++enemyEvents;
    };
    if (!EnterLevel(run, "Level-4-2")) return state.SkipWithError("Level-4-2 was not entered");
    if (!run.RunUntil([&] { return player == "Stand"; }, 2000)) return state.SkipWithError("the girl never stood");
    for (int i = 0; i < 60; ++i) run.Frame();
    const double objectsBefore = static_cast<double>(run.Engine().ObjectCount());
    std::vector<double> frames;
    for (auto _ : state) {
        double s = run.Frame();
        frames.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = Median(frames) * 1e6;
    state.counters["p99_us"] = frames[frames.size() * 99 / 100] * 1e6;
    state.counters["objects_before"] = objectsBefore;
    state.counters["objects_after"] = static_cast<double>(run.Engine().ObjectCount());
    state.counters["enemy_events"] = enemyEvents;
    state.counters["still_standing"] = player == "Stand" ? 1 : 0;
    state.counters["log_errors"] = run.errors;
}
BENCHMARK(BM_HeavyLevelFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// ----------------------------------------------------------- item builds

constexpr int kItems = 40;

// Level-1-1's own records, then inert pooled templates on a grid off the
// girl's way, up to kItems.
std::string FortyItemList(const fs::path& real) {
    std::ifstream in(real / "Resources" / "Level-1-1.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string list = ss.str();
    const size_t close = list.rfind(']');
    if (close == std::string::npos) return {};
    list.erase(close);
    const char* types[] = {"Wall", "Star", "ColorBox", "HideArea", "Eye", "Water", "Mirror", "NoBorderWall"};
    for (int i = 2; i < kItems; ++i) {
        char rec[256];
        std::snprintf(rec, sizeof rec,
                      R"(, {"type":"%s", "position":{"x":%d, "y":0, "z":%d}, "rotation":{"x":0, "y":0, "z":0},)"
                      R"( "scale":{"x":1, "y":1, "z":1}, "simpleData":"%d", "parameters":[]})",
                      types[i % 8], -20 - 2 * (i % 8), -20 - 2 * (i / 8), i);
        list += rec;
    }
    return list + "]";
}

void BM_BuildFortyItemLevel(benchmark::State& state) {
    const fs::path real = RealContent();
    const std::string list = FortyItemList(real);
    if (list.empty()) return state.SkipWithError("Level-1-1's item list is missing");
    for (auto _ : state) {
        OverlayContent content(real, fs::temp_directory_path() / ("qr-bench-content-" + std::to_string(::getpid())),
                               {{"Level-1-1.json", list}});
        int builds = 0;
        {
            GameRun run(content.root.string());
            if (!run.Started()) return state.SkipWithError("the headless platform did not start");
            long long noticeFrame = -1;
            Clock::time_point noticeAt;
            pellum::common::GlobalEvent::EventHandler onNotice{[&](const std::string&, const std::any&) {
                if (noticeFrame >= 0) return;
                noticeFrame = run.frames + 1;  // sent during the frame being run
                noticeAt = Clock::now();
            }};
            pellum::common::GlobalEvent::Instance().Subscribe("LoadInteractObjects", onNotice);
            int buildsThisFrame = 0;
            run.onEvent = [&](std::string_view kind, std::string_view) {
                if (kind == "item.build") ++buildsThisFrame;
            };
            const bool entered = EnterLevel(run, "Level-1-1");
            std::vector<double> buildFrames, idle;
            double window = 0, noticeFrameS = 0, afterNoticeS = 0;
            long long lastBuildFrame = -1;
            for (int i = 0; entered && i < 600 && builds < kItems; ++i) {
                buildsThisFrame = 0;
                const bool before = noticeFrame >= 0;
                auto t0 = Clock::now();
                double s = run.Frame();
                if (!before && noticeFrame >= 0) {
                    noticeFrameS = s;
                    afterNoticeS = Seconds(noticeAt, t0 + std::chrono::duration_cast<Clock::duration>(
                                                              std::chrono::duration<double>(s)));
                }
                if (noticeFrame >= 0) window += s;
                if (buildsThisFrame > 0) {
                    if (before) buildFrames.push_back(s);
                    builds += buildsThisFrame;
                    lastBuildFrame = run.frames;
                }
            }
            for (int i = 0; builds == kItems && i < 30; ++i) idle.push_back(run.Frame());
            pellum::common::GlobalEvent::Instance().Unsubscribe("LoadInteractObjects", onNotice);
            if (builds != kItems) {
                std::string why = "built " + std::to_string(builds) + " of " + std::to_string(kItems) + " items";
                return state.SkipWithError(why.c_str());
            }
            state.SetIterationTime(Mean(buildFrames));
            state.counters["frames"] = static_cast<double>(lastBuildFrame - noticeFrame + 1);
            state.counters["window_ms"] = window * 1e3;
            state.counters["notice_frame_ms"] = noticeFrameS * 1e3;
            state.counters["after_notice_ms"] = afterNoticeS * 1e3;
            state.counters["build_median_us"] = Median(buildFrames) * 1e6;
            state.counters["idle_frame_us"] = Median(idle) * 1e6;
            state.counters["log_errors"] = run.errors;
        }
        std::error_code ec;
        fs::remove_all(content.root, ec);
    }
}
BENCHMARK(BM_BuildFortyItemLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
