// Quiet Rooms: the game binary. Everything here is wiring; the game lives
// in its subsystem folders and content/.
#include "EditorMode.h"
#include "GameTypes.h"
#include "game/GameInfo.h"
#include "engine/app/Application.h"
#include "engine/app/StandardPlatform.h"
#include "engine/core/Scene.h"
#include "ui/PlayerOptions.h"
#include "walkthrough/GameMonkeyWorld.h"
#include "walkthrough/GameWalkthroughWorld.h"

// Fills the application's hooks and hands control to RunApplication, whose result is the exit
// code. The boot hook picks the path: with --edit it opens the editor and does not load Boot;
// otherwise it checks --level, applies the early options, adds the --play driver, loads Boot and
// applies the remaining options. It returns false when one of these steps fails.
int main(int argc, char** argv) {
    engine::AppHooks hooks;
    hooks.info = orvane::indiegame::GameAppInfo();
    hooks.registerTypes = game_main::RegisterAllTypes;
    hooks.extraOptions = {{"--language", "Chs, Cht, En or Jp: the text language after the start-up load"},
                          {"--update-host", "HOST:PORT of the version service (testing)"},
                          {"--dev-keys", "on: developer keys (F9: the girl dies, F10: action button)"},
                          {"--level", "NAME: after boot, go straight into that level (developers, walkthroughs)"},
                          {"--edit", "LEVEL: open the level editor on LEVEL (\"Level-1-1\")"},
                          {"--play", "LEVEL: go from the start menu straight into LEVEL; quit when it is left"}};
    // The window opens as the player left it (size, full screen, vsync, cap).
    hooks.makePlatform = [](const engine::AppOptions& o) {
        return engine::MakeStandardPlatform(o, orvane::indiegame::PlayerOptions::WindowFromSettings());
    };
    hooks.beforeQuit = [](engine::Engine&) { orvane::indiegame::PlayerOptions::RememberWindow(); };
    hooks.makeWalkthroughWorld = orvane::indiegame::walk::MakeGameWalkthroughWorld;
    hooks.makeMonkeyWorld = orvane::indiegame::walk::MakeGameMonkeyWorld;
    hooks.boot = [](engine::Engine& engine, const engine::AppOptions& o) {
        // Returns before the level check and the option functions, so --level, --play, --language
        // and the others have no effect in an editor run.
        if (auto edit = o.extra.find("--edit"); edit != o.extra.end())
            return game_main::StartEditor(edit->second, o.contentDir);
        // Checked before a scene is loaded; a bad name asks for a quit with code 2.
        if (!game_main::CheckLevelOption(o.extra)) {
            engine.RequestQuit(2);
            return false;
        }
        game_main::ApplyOptionsBeforeBoot(o.extra);
        // The driver is created before Boot loads, outlives that load through DontDestroyOnLoad,
        // and acts at the start menu.
        if (auto play = o.extra.find("--play"); play != o.extra.end()) game_main::StartPlayMode(play->second);
        if (!engine::SceneManager::LoadScene("Boot")) return false;
        game_main::ApplyOptionsAfterBoot(o.extra);
        return true;
    };
    return engine::RunApplication(argc, argv, hooks);
}
