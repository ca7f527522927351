#include "GameTypes.h"

#include "engine/app/StandardPlatform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "assets/AssetsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/HttpCommunication.h"
#include "storymaker/StoryTypes.h"

namespace game_main {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    pellum::common::RegisterFrameworkTypes();
    orvane::indiegame::RegisterGameTypes();
    orvane::indiegame::RegisterAssetsTypes();
    orvane::indiegame::RegisterPlatformTypes();
    orvane::indiegame::RegisterStoryTypes();
}

}  // namespace game_main

namespace game_main {

void ApplyOptionsBeforeBoot(const std::map<std::string, std::string>& o) {
    if (auto it = o.find("--update-host"); it != o.end())
        orvane::indiegame::HttpCommunication::SetHostOverride(it->second);
}

void ApplyOptionsAfterBoot(const std::map<std::string, std::string>&) {}

}  // namespace game_main
