/*
 * Prepares the type registry and applies the game's command line options. RegisterAllTypes has to
 * run before objects are made from registered types. The three option functions read the same map
 * at different moments: CheckLevelOption can stop the start, ApplyOptionsBeforeBoot sets what the
 * first scene must already find, and ApplyOptionsAfterBoot handles the level, developer keys,
 * language and player options.
 */
#include "GameTypes.h"

#include "DevKeys.h"
#include "LevelOption.h"
#include "editor/EditorTypes.h"

#include "assets/AssetsTypes.h"
#include "assets/AudioManagerTypes.h"
#include "characters/CharacterTypes.h"
#include "characters/camera/CameraTypes.h"
#include "characters/touch/TouchTypes.h"
#include "effects/EffectsTypes.h"
#include "engine/app/StandardPlatform.h"
#include "engine/core/Log.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/GameFlowTypes.h"
#include "levelmaker/ItemTypes.h"
#include "controls/points/PointControlTypes.h"
#include "controls/enemies/EnemyControlTypes.h"
#include "platform/HttpCommunication.h"
#include "platform/PlatformTypes.h"
#include "storymaker/StoryTypes.h"
#include "ui/PlayerOptions.h"
#include "ui/UI_Localization.h"
#include "ui/UiTypes.h"

namespace game_main {

void RegisterAllTypes() {
    // Engine classes first: game classes derive from some of them.
    engine::RegisterEngineTypes();
    pellum::common::RegisterFrameworkTypes();
    orvane::indiegame::RegisterGameTypes();
    orvane::indiegame::RegisterAssetsTypes();
    orvane::indiegame::RegisterAudioManagerTypes();
    orvane::indiegame::RegisterPlatformTypes();
    pellum::levelmaker::RegisterItemTypes();
    pellum::levelmaker::RegisterPointControlTypes();
    pellum::levelmaker::RegisterEnemyControlTypes();
    orvane::indiegame::RegisterCharacterTypes();
    orvane::indiegame::RegisterCameraTypes();
    orvane::indiegame::RegisterTouchTypes();
    orvane::indiegame::RegisterEffectsTypes();
    orvane::indiegame::RegisterUiTypes();
    orvane::indiegame::RegisterStoryTypes();
    orvane::indiegame::RegisterGameFlowTypes();
    pellum::levelmaker::RegisterEditorTypes();
}

void ApplyOptionsBeforeBoot(const std::map<std::string, std::string>& o) {
    if (auto it = o.find("--update-host"); it != o.end())
        orvane::indiegame::HttpCommunication::SetHostOverride(it->second);
}

bool CheckLevelOption(const std::map<std::string, std::string>& o) {
    auto it = o.find("--level");
    // A missing option passes; only a name that was given and fails IsPlayableLevel stops the
    // start.
    if (it == o.end() || IsPlayableLevel(it->second)) return true;
    engine::Log::Error("--level: unknown level \"" + it->second +
                       "\" (a name with \"Level\" whose scene and item list are in a content root)");
    return false;
}

void ApplyOptionsAfterBoot(const std::map<std::string, std::string>& o) {
    // The name is not checked again, so CheckLevelOption must have passed it. The call only adds a
    // component that waits in its Update; the level itself is started later.
    if (auto level = o.find("--level"); level != o.end()) EnterLevelAfterBoot(level->second);
    if (auto dev = o.find("--dev-keys"); dev != o.end()) {
        // Another value, such as "off", changes nothing and only logs the warning.
        if (dev->second == "on") EnableDevKeys();
        else engine::Log::Warning("--dev-keys: only \"on\" is known");
    }
    // The start-up load ("Chs") has run; the player's saved language
    // follows, unless --language picks one for this run only.
    auto it = o.find("--language");
    // With --language the saved choice is not applied at all, even when the name turns out to be
    // unknown.
    if (it == o.end()) orvane::indiegame::PlayerOptions::ApplySavedLanguage();
    else if (!orvane::indiegame::UI_Localization::UseLanguage(it->second))
        engine::Log::Warning("--language: unknown language \"" + it->second + "\" (Chs, Cht, En or Jp)");
    orvane::indiegame::PlayerOptions::ApplyAll();
}

}  // namespace game_main
