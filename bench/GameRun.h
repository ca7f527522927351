#pragma once
// The whole game in a benchmark process: GameRun is one process start of
// the game as the binary makes it (the real content, a fresh temporary data
// folder, the process-wide game state of a fresh process), headless with
// null devices or in a window (SDL's offscreen driver needs no display).
// Frames are run by hand at the fixed 1/60 s step.
#include <unistd.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameTypes.h"
#include "engine/app/Application.h"
#include "engine/app/StandardPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"
#include "framework/GlobalEvent.h"
#include "framework/MBSingleton.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/SaveDataHelper.h"
#include "game/flow/GameFlow.h"
#include "ui/UIManager.h"

namespace bench_game {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

inline std::string RealContent() { return engine::AppPaths::FindDefaultContentRoot(); }

// The heavy test levels (tests/perf/make_levels.py), a content root of
// their own laid over the real one.
inline std::string HeavyLevels() { return (fs::path(RealContent()).parent_path() / "tests" / "perf" / "levels").string(); }

// A content root whose Resources/ links every entry of the real one except
// those given here as files.
struct OverlayContent {
    fs::path root;
    OverlayContent(const fs::path& real, const fs::path& at, const std::vector<std::pair<std::string, std::string>>& files)
        : root(at) {
        fs::remove_all(root);
        fs::create_directories(root / "Resources");
        for (const char* top : {"Package", "Scenes"}) fs::create_directory_symlink(real / top, root / top);
        for (const auto& e : fs::directory_iterator(real / "Resources")) {
            const std::string name = e.path().filename().string();
            bool replaced = std::any_of(files.begin(), files.end(), [&](auto& f) { return f.first == name; });
            if (!replaced) fs::create_symlink(e.path(), root / "Resources" / name);
        }
        for (const auto& [name, text] : files) std::ofstream(root / "Resources" / name, std::ios::binary) << text;
    }
};

// One process start of the game as the headless binary makes it, minus the
// command line: every run gets its own data folder and starts with the
// process-wide game state a fresh process would have.
class GameRun {
public:
    // `window`: nullptr for a headless run (null devices), else the window
    // to open (with sound on the best device).
    explicit GameRun(const std::string& contentRoot, const std::vector<std::string>& extraRoots = {},
                     const engine::WindowOptions* window = nullptr) {
        folder_ = fs::temp_directory_path() /
                  ("qr-bench-game-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        fs::remove_all(folder_);
        engine::AppPaths::Configure(contentRoot, (folder_ / "data").string(), (folder_ / "cache").string());
        for (const std::string& extra : extraRoots) engine::AppPaths::AddExtraContentRoot(extra);
        engine::AppPaths::EnsureDir(engine::AppPaths::PersistentDataPath());
        engine::Resources::ClearCache();
        engine::Input::Reset();
        pellum::common::ResetComponentSingletonsForTests();
        orvane::indiegame::SaveDataHelper::Cache() = orvane::indiegame::SaveTable();
        orvane::indiegame::SaveDataHelper::SetDataFolder(engine::AppPaths::PersistentDataPath());
        pellum::common::RuntimeGlobalValue_C::isInputDisable = false;

        options_.headless = window == nullptr;
        engine_ = std::make_unique<engine::Engine>(engine::MakeEngineConfig(options_));
        engine::Random::InitState(options_.seed);
        engine_->SetContentSource(&resources_);
        engine::Prefs::Open(engine::AppPaths::PersistentDataPath() + "/prefs.json");
        static bool registered = false;
        if (!registered) game_main::RegisterAllTypes();
        registered = true;
        engine_->AddSystem(&input_);
        platform_ = window ? engine::MakeStandardPlatform(options_, *window) : engine::MakeStandardPlatform(options_);
        started_ = platform_ && platform_->Start(*engine_, options_);
        traceId_ = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "log" && detail.rfind("error:", 0) == 0) ++errors;
            if (onEvent) onEvent(kind, detail);
        });
    }

    ~GameRun() {
        engine_->SendApplicationQuit();
        engine_->DestroyAllObjects();
        engine::Prefs::Save();
        if (platform_) platform_->Stop();
        engine_->RemoveSystem(&input_);
        engine::EventTrace::RemoveListener(traceId_);
        engine_.reset();
        engine::Prefs::Close();
        pellum::common::ResetComponentSingletonsForTests();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Runs started so far in this process (the first one pays the
    // process's one-time costs: libraries bound, fonts read, music decoded).
    static int Count() { return Counter(); }
    bool Started() const { return started_; }
    engine::Engine& Engine() { return *engine_; }

    // The game binary's boot hook.
    bool Boot() {
        game_main::ApplyOptionsBeforeBoot({});
        if (!engine::SceneManager::LoadScene("Boot")) return false;
        game_main::ApplyOptionsAfterBoot({});
        return true;
    }

    // One frame as the main loop runs it; its wall time in seconds.
    // `beforePresent` runs between the frame and its Present (a glFinish);
    // lastWork is the frame's time up to the Present (without its wait for
    // the frame cap).
    // With `paced`, a headless frame is then held to 1/60 s of wall time as
    // the game's frame cap holds it for a player (the hold is not in the
    // time returned): work handed to background threads gets the time it
    // has in play, which back-to-back headless frames do not give it.
    double Frame(const std::function<void()>& beforePresent = {}) {
        auto t0 = Clock::now();
        platform_->PumpEvents();
        engine_->RunFrame(1.0 / 60.0);
        if (beforePresent) beforePresent();
        lastWork = Seconds(t0, Clock::now());
        platform_->Present();
        ++frames;
        const double s = Seconds(t0, Clock::now());
        if (paced) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        return s;
    }
    double lastWork = 0;
    bool paced = false;

    // Runs frames until `done` (checked after each) or `limit` frames.
    template <class Pred> bool RunUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    long long frames = 0;
    int errors = 0;  // "error:" log lines so far
    std::function<void(std::string_view, std::string_view)> onEvent;

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    fs::path folder_;
    engine::AppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Resources resources_;
    engine::InputSystem input_;
    std::unique_ptr<engine::AppPlatform> platform_;
    bool started_ = false;
    int traceId_ = 0;
};

inline bool Showing(const char* screen) {
    orvane::indiegame::UIManager* ui = orvane::indiegame::UIManager::Existing();
    return ui && ui->IsShowing(screen);
}

inline bool CardShowing() {
    for (const char* card : {"UI_Logo_Warning", "UI_Logo", "UI_Logo_Sornet"})
        if (Showing(card)) return true;
    return false;
}

constexpr int kBootFrameLimit = 3000;

// Boots to the start menu and enters the level as a new game does.
inline bool EnterLevel(GameRun& run, const std::string& level) {
    if (!run.Boot()) return false;
    if (!run.RunUntil([] { return Showing("UI_StartMenu"); }, kBootFrameLimit)) return false;
    if (!orvane::indiegame::GameFlow::Instance) return false;
    orvane::indiegame::GameFlow::Instance->SwicthTo(
        orvane::indiegame::GameState::Gaming,
        orvane::indiegame::GameParam::GetParam(orvane::indiegame::GameParam::EEnterType::Start, level));
    return true;
}

}  // namespace bench_game
