// Quiet Rooms: the game binary. Everything here is wiring; the game lives
// in its subsystem folders and content/.
#include "GameTypes.h"
#include "engine/app/Application.h"
#include "engine/app/StandardPlatform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
    engine::AppHooks hooks;
    hooks.registerTypes = game_main::RegisterAllTypes;
    hooks.extraOptions = {{"--language", "Chs, Cht, En or Jp: the text language after start-up"},
                          {"--update-host", "HOST:PORT of the version service (testing)"}};
    hooks.makePlatform = engine::MakeStandardPlatform;
    hooks.boot = [](engine::Engine&, const engine::AppOptions&) {
        return engine::SceneManager::LoadScene("Boot") != nullptr;
    };
    return engine::RunApplication(argc, argv, hooks);
}
