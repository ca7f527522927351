#include "GameTypes.h"

#include "engine/app/StandardPlatform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "storymaker/StoryTypes.h"

namespace game_main {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    pellum::common::RegisterFrameworkTypes();
    orvane::indiegame::RegisterGameTypes();
    orvane::indiegame::RegisterStoryTypes();
}

}  // namespace game_main
