// Quiet Rooms: the game binary. Everything here is wiring; the game lives
// in its subsystem folders and content/.
#include "GameTypes.h"
#include "game/GameInfo.h"
#include "engine/app/Application.h"
#include "engine/app/StandardPlatform.h"
#include "engine/core/Scene.h"
#include "ui/PlayerOptions.h"
#include "walkthrough/GameWalkthroughWorld.h"

int main(int argc, char** argv) {
    engine::AppHooks hooks;
    hooks.info = orvane::indiegame::GameAppInfo();
    hooks.registerTypes = game_main::RegisterAllTypes;
    hooks.extraOptions = {{"--language", "Chs, Cht, En or Jp: the text language after the start-up load"},
                          {"--update-host", "HOST:PORT of the version service (testing)"},
                          {"--dev-keys", "on: developer keys (F9: the girl dies, F10: action button)"},
                          {"--level", "NAME: after boot, go straight into that level (developers, walkthroughs)"}};
    // The window opens as the player left it (size, full screen, vsync, cap).
    hooks.makePlatform = [](const engine::AppOptions& o) {
        return engine::MakeStandardPlatform(o, orvane::indiegame::PlayerOptions::WindowFromSettings());
    };
    hooks.beforeQuit = [](engine::Engine&) { orvane::indiegame::PlayerOptions::RememberWindow(); };
    hooks.makeWalkthroughWorld = orvane::indiegame::walk::MakeGameWalkthroughWorld;
    hooks.boot = [](engine::Engine& engine, const engine::AppOptions& o) {
        if (!game_main::CheckLevelOption(o.extra)) {
            engine.RequestQuit(2);
            return false;
        }
        game_main::ApplyOptionsBeforeBoot(o.extra);
        if (!engine::SceneManager::LoadScene("Boot")) return false;
        game_main::ApplyOptionsAfterBoot(o.extra);
        return true;
    };
    return engine::RunApplication(argc, argv, hooks);
}
