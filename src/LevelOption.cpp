/*
 * Decides whether a level name can be played and enters the level once the start menu is reached.
 * EnterLevelAfterBoot creates a host that survives scene loads; its component looks at the game
 * flow in Update, switches it to the level and then destroys the host.
 */
#include "LevelOption.h"

#include "game/LevelName.h"
#include "game/flow/GameFlow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <filesystem>

namespace game_main {

using orvane::indiegame::GameFlow;
using orvane::indiegame::GameParam;
using orvane::indiegame::GameState;

bool IsPlayableLevel(const std::string& name) {
    // The path test comes before the file lookups because the name becomes part of their paths.
    if (!orvane::indiegame::LevelName(name).NamesALevel() || !engine::Resources::IsSafeRelativePath(name)) return false;
    if (!engine::Resources::Exists(name, {".json"})) return false;
    std::error_code ec;
    // One root holding Scenes/Level-1-1.json is enough for "Level-1-1". With ec, a file system
    // error counts as not found instead of throwing.
    for (const std::string& root : engine::AppPaths::ContentRoots())
        if (std::filesystem::is_regular_file(root + "/Scenes/" + name + ".json", ec)) return true;
    return false;
}

void LevelOption::Update() {
    GameFlow* flow = GameFlow::Instance.Get();
    if (!flow || !flow->FSM || flow->FSM->CurrentStateId() != static_cast<int>(GameState::Start)) return;
    engine::Log::Info("--level: entering " + levelName);
    flow->SwicthTo(GameState::Gaming, GameParam::GetParam(GameParam::EEnterType::Start, levelName));
    // Without this, the next return to the start menu would enter the level again.
    engine::SceneObject::Destroy(Owner());
}

void EnterLevelAfterBoot(const std::string& name) {
    engine::SceneObject* host = engine::SceneObject::Create("LevelOption");
    host->DontDestroyOnLoad();
    host->AddComponent<LevelOption>()->levelName = name;
}

}  // namespace game_main
