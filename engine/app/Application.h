#pragma once
// The main loop and the command line shared by the game binary and tools.
//
//   game [--headless] [--frames N] [--data-dir DIR] [--content DIR] [--seed N]
//        [--events FILE] [--replay FILE] [--record FILE] [--screenshot FRAME:PATH]...
//        [--content-extra DIR]... [--walkthrough FILE] [--monkey SECONDS]
//        plus the options the game adds (AppHooks::extraOptions)
//
// A run ends when the frame count is reached, the replay has played out, a
// quit event arrives or the window is closed; that end is an application
// quit: every component gets OnApplicationQuit, preferences are saved, the
// trace is closed. The exit status is 0, 1 when the run cannot start, or
// the status given to Engine::RequestQuit (by boot or during the run): 2
// for an unreadable walkthrough, 3 for a walkthrough step that ran out of
// time (Walkthrough.h), 4 for a monkey run that broke an invariant
// (Monkey.h).
#include "engine/core/AppInfo.h"
#include "engine/core/Engine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WalkthroughWorld;
class MonkeyWorld;

struct AppOptions {
    bool headless = false;
    long long frames = -1;  // < 0: until quit
    std::string dataDir, contentDir, eventsFile, replayFile, recordFile, walkthroughFile;
    double monkeySeconds = 0;  // > 0: a monkey run of that many seconds
    long long seed = 0;
    bool seedGiven = false;
    std::vector<std::pair<long long, std::string>> screenshots;  // frame, path
    std::vector<std::string> contentExtra;                       // searched before contentDir, in order
    std::map<std::string, std::string> extra;                  // game options by name ("--language")
};

struct ExtraOption {
    std::string name;         // "--language"
    std::string description;
};

// Platform devices (window, renderer, sound) plug in here; the headless run
// uses their null variants.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;
    // Creates devices and adds their systems to the engine. False when the
    // requested (windowed) mode cannot start; the app then exits with 1.
    virtual bool Start(Engine& engine, const AppOptions& options) = 0;
    // Window events between frames (pushes engine::Input events).
    virtual void PumpEvents() {}
    // Shows the frame; in a window this also paces to the target frame rate.
    virtual void Present() {}
    virtual void RequestScreenshot(const std::string& path) {}
    virtual void Stop() {}
};

struct AppHooks {
    // The application's name and folders; RunApplication hands them to the
    // engine (AppInfo::Set) before anything else.
    AppInfo info;
    std::function<void()> registerTypes;
    std::vector<ExtraOption> extraOptions;
    // Called once the engine, content and devices exist, before the first
    // frame; loads the first scene. False ends the run with status 1, or
    // with the status it gave Engine::RequestQuit.
    std::function<bool(Engine&, const AppOptions&)> boot;
    // Devices; when empty (or for --headless with no platform) nothing is drawn.
    std::function<std::unique_ptr<AppPlatform>(const AppOptions&)> makePlatform;
    // What a walkthrough (--walkthrough FILE) reads of the game; without it
    // a walkthrough cannot run (exit status 2).
    std::function<std::unique_ptr<WalkthroughWorld>()> makeWalkthroughWorld;
    // What a monkey run (--monkey SECONDS) plays and checks; without it a
    // monkey run cannot start (exit status 2).
    std::function<std::unique_ptr<MonkeyWorld>(const AppOptions&)> makeMonkeyWorld;
    // Called once after the last frame, before the application quit
    // notices, while the devices still exist (to remember window state).
    std::function<void(Engine&)> beforeQuit;
};

// Parses the command line; false (and a message on stderr) on bad usage.
// `exitCode` is set when the run should end at once (help, bad usage).
bool ParseAppOptions(int argc, char** argv, const AppHooks& hooks, AppOptions& out, int& exitCode);

// Runs the game; returns the process exit status.
int RunApplication(int argc, char** argv, const AppHooks& hooks);

// Seeds the virtual clock and the global generator from --seed.
EngineConfig MakeEngineConfig(const AppOptions& options);

}  // namespace engine
