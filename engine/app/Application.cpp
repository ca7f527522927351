/*
 * Reads the command line, builds the engine with its optional systems, runs the frame loop and
 * shuts down in a fixed order. Paths and the event trace are set up before the engine exists;
 * replay, walkthrough and monkey players, input and recorder are then added as systems, and the
 * platform starts before boot loads the first scene. A set-up step that fails before boot returns
 * at once, while a failed boot skips the loop but still goes through the whole shutdown. The
 * engine is handed plain pointers to systems owned by local variables, so these are removed before
 * they go out of scope.
 */
#include "engine/app/Application.h"

#include "engine/app/Monkey.h"
#include "engine/app/Replay.h"
#include "engine/app/Walkthrough.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {

bool ParseAppOptions(int argc, char** argv, const AppHooks& hooks, AppOptions& o, int& exitCode) {
    CLI::App cli{hooks.info.name};
    cli.add_flag("--headless", o.headless, "Run without window or sound, on the fixed 1/60 s step");
    cli.add_option("--frames", o.frames, "Stop after N frames");
    cli.add_option("--data-dir", o.dataDir, "Folder of the save file and preferences");
    cli.add_option("--content", o.contentDir, "Content root (default: the content/ folder)");
    cli.add_option("--content-extra", o.contentExtra, "DIR: a further content root, searched before --content (repeatable)")
        ->take_all();
    // The option is kept so that its count can tell an explicit --seed 0 from the default of 0.
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the virtual clock and the random generators");
    cli.add_option("--events", o.eventsFile, "Write the event trace (JSON lines) to FILE");
    cli.add_option("--replay", o.replayFile, "Play input from a replay FILE");
    cli.add_option("--record", o.recordFile, "Record input to a replay FILE");
    cli.add_option("--walkthrough", o.walkthroughFile, "Play a walkthrough FILE (steps that steer by the live game)");
    cli.add_option("--monkey", o.monkeySeconds,
                   "SECONDS: random play over every level, checking invariants every frame (developers, soaks)")
        ->check(CLI::PositiveNumber);
    std::vector<std::string> shots;
    cli.add_option("--screenshot", shots, "FRAME:PATH: write a PNG of frame FRAME")->take_all();
    std::map<std::string, std::string> extra;
    // The parser writes into these strings during parse. A std::map keeps its elements in place as
    // more are added, so the bound references stay good.
    for (const ExtraOption& e : hooks.extraOptions) cli.add_option(e.name, extra[e.name], e.description);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here too; exit prints the help or the error and returns the
        // matching code, 0 for help.
        exitCode = cli.exit(e);
        return false;
    }
    o.seedGiven = seed->count() > 0;
    for (const std::string& dir : o.contentExtra) {
        // With an error_code a failed lookup gives false instead of throwing, and ends in the same
        // message.
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "--content-extra: \"%s\" is not a folder\n", dir.c_str());
            exitCode = 2;
            return false;
        }
    }
    for (const std::string& s : shots) {
        // The first colon splits, so the path may hold more of them: "120:C:/a.png" gives frame
        // 120 and "C:/a.png".
        size_t colon = s.find(':');
        long long frame = -1;
        if (colon != std::string::npos) {
            // stoll throws on text without a leading number and on overflow; both become -1, which
            // is refused below.
            try { frame = std::stoll(s.substr(0, colon)); } catch (...) { frame = -1; }
        }
        // Without a colon, colon + 1 wraps to 0, so that case is caught by frame still being -1.
        // The second test refuses an empty path such as "5:".
        if (frame < 0 || colon + 1 >= s.size()) {
            std::fprintf(stderr, "--screenshot wants FRAME:PATH, got \"%s\"\n", s.c_str());
            exitCode = 2;
            return false;
        }
        o.screenshots.emplace_back(frame, s.substr(colon + 1));
    }
    // Options left out or given an empty value get no entry, so a key in o.extra means there is a
    // value.
    for (auto& [k, v] : extra)
        if (!v.empty()) o.extra[k] = v;
    return true;
}

// A seed step is 86461 s, a day plus 61 s: seed 2 starts 2 days, 2 minutes and 2 seconds after the
// base. The remainder keeps the start within range, so seeds 1 and 100001 share one.
EngineConfig MakeEngineConfig(const AppOptions& o) {
    EngineConfig c;
    c.fixedFrameStep = o.headless;
    // Each seed starts the virtual clock on its own day and minute, so runs
    // with different seeds see different clock-seeded values.
    c.virtualClockStart = 1767225600.0 + static_cast<double>(o.seed % 100000) * 86461.0;
    return c;
}

namespace {
// An unreadable file gives nullopt and an empty one an empty string, so callers can tell them
// apart. Binary mode leaves line ends as they are.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

int RunApplication(int argc, char** argv, const AppHooks& hooks) {
#ifdef __GLIBC__
    // One malloc arena for all threads. With glibc's default of an arena
    // per thread, the level builder's workers and the audio and video
    // threads each kept pages of their own that nothing else could reuse
    // (11 MB in a windowed level); the level build is no slower for it.
    mallopt(M_ARENA_MAX, 1);
#endif
    AppInfo::Set(hooks.info);
    AppOptions o;
    int exitCode = 0;
    if (!ParseAppOptions(argc, argv, hooks, o, exitCode)) return exitCode;

    AppPaths::Configure(o.contentDir, o.dataDir);
    for (const std::string& dir : o.contentExtra) AppPaths::AddExtraContentRoot(dir);
    // Only a warning: the run goes on without the folder.
    if (!AppPaths::EnsureDir(AppPaths::PersistentDataPath()))
        Log::Warning("Cannot create the data folder " + AppPaths::PersistentDataPath());
    if (!o.eventsFile.empty() && !EventTrace::Open(o.eventsFile)) return 1;

    // The block below ends before the trace is closed, so on the normal path the engine and its
    // systems are destroyed while the trace is still open.
    int status = 0;
    {
        Engine engine(MakeEngineConfig(o));
        Random::InitState(o.seed);
        Resources resources;
        engine.SetContentSource(&resources);
        Log::Info("Content folder: " + AppPaths::ContentRoot());
        Prefs::Open(AppPaths::PersistentDataPath() + "/prefs.json");
        if (hooks.registerTypes) hooks.registerTypes();

        std::unique_ptr<ReplayPlayer> player;
        if (!o.replayFile.empty()) {
            auto text = ReadAll(o.replayFile);
            if (!text) {
                Log::Error("Cannot read the replay " + o.replayFile);
                EventTrace::Close();
                return 1;
            }
            player = std::make_unique<ReplayPlayer>(ParseReplay(*text));
            engine.AddSystem(player.get());
        }
        std::unique_ptr<WalkthroughPlayer> walkthrough;
        if (!o.walkthroughFile.empty()) {
            auto text = ReadAll(o.walkthroughFile);
            WalkScript script = text ? ParseWalkthrough(*text) : WalkScript{};
            if (!text) Log::Error("Cannot read the walkthrough " + o.walkthroughFile);
            // All problems are logged before the joint test below, so one run shows every error in
            // the script.
            for (const std::string& e : script.errors) Log::Error("walkthrough " + e);
            if (text && !hooks.makeWalkthroughWorld) Log::Error("This program cannot play walkthroughs");
            if (!text || !script.errors.empty() || !hooks.makeWalkthroughWorld) {
                EventTrace::Close();
                return 2;
            }
            walkthrough = std::make_unique<WalkthroughPlayer>(std::move(script), hooks.makeWalkthroughWorld());
            engine.AddSystem(walkthrough.get());
        }
        std::unique_ptr<MonkeyPlayer> monkey;
        if (o.monkeySeconds > 0) {
            if (!hooks.makeMonkeyWorld) {
                Log::Error("This program cannot play a monkey run");
                EventTrace::Close();
                return 2;
            }
            // A negative seed wraps to a large unsigned value, still the same for each run with
            // that seed.
            monkey = std::make_unique<MonkeyPlayer>(o.monkeySeconds, static_cast<uint64_t>(o.seed),
                                                    hooks.makeMonkeyWorld(o));
            engine.AddSystem(monkey.get());
        }
        InputSystem input;
        engine.AddSystem(&input);
        std::unique_ptr<ReplayRecorder> recorder;
        if (!o.recordFile.empty()) {
            recorder = std::make_unique<ReplayRecorder>(o.recordFile);
            engine.AddSystem(recorder.get());
        }

        std::unique_ptr<AppPlatform> platform;
        if (hooks.makePlatform) platform = hooks.makePlatform(o);
        // A missing platform is accepted only for a headless run; the loop below therefore checks
        // the pointer at each use.
        if (!platform && !o.headless) {
            std::fprintf(stderr, "This build has no window backend; run with --headless\n");
            EventTrace::Close();
            return 1;
        }
        if (platform && !platform->Start(engine, o)) {
            EventTrace::Close();
            return 1;
        }
        // The status is non-zero here in either case, which is what keeps the loop from starting.
        if (hooks.boot && !hooks.boot(engine, o)) status = engine.ExitStatus() ? engine.ExitStatus() : 1;

        using clock = std::chrono::steady_clock;
        // Taken after boot, so the time spent loading does not count in the first frame's dt.
        auto last = clock::now();
        for (long long frame = 1; status == 0; ++frame) {
            // Frames count from 1: with --frames 3 the frames 1 to 3 run and 4 breaks out, while 0
            // runs none. Screenshot numbers are matched against this same counter.
            if (o.frames >= 0 && frame > o.frames) break;
            if (platform) platform->PumpEvents();
            for (auto& [f, path] : o.screenshots)
                if (f == frame && platform) platform->RequestScreenshot(path);
            auto now = clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            engine.RunFrame(dt);
            if (platform) platform->Present();
            // Checked after Present, so the frame in which the quit was requested is still shown.
            if (engine.QuitRequested()) break;
            if (player && player->Finished()) break;
        }
        // A status left by a failed boot is kept; otherwise the one given with the quit request is
        // used.
        if (status == 0) status = engine.ExitStatus();
        if (recorder) recorder->Finish(engine.TimeData().frameCount);
        if (hooks.beforeQuit) hooks.beforeQuit(engine);
        engine.SendApplicationQuit();
        // Done here while resources, input and platform still exist: they are declared after the
        // engine, so they are destroyed before its destructor runs.
        engine.DestroyAllObjects();
        // Saved after the quit notices and the destruction of objects, so preferences changed in
        // either are written too.
        Prefs::Save();
        if (platform) platform->Stop();
        engine.RemoveSystem(&input);
        if (player) engine.RemoveSystem(player.get());
        if (recorder) engine.RemoveSystem(recorder.get());
        if (walkthrough) engine.RemoveSystem(walkthrough.get());
        if (monkey) engine.RemoveSystem(monkey.get());
    }
    EventTrace::Close();
    return status;
}

}  // namespace engine
