#include "game/LevelManager.h"

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"
#include "game/Utility.h"

namespace orvane::indiegame {

namespace {

// Piece `index` of the current name with every "Level-" removed, split at "-".
std::optional<int> NamePart(size_t index) {
    std::string rest = RuntimeGlobalValue::CurrentLevelName;
    for (size_t at; (at = rest.find("Level-")) != std::string::npos;) rest.erase(at, 6);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dash = rest.find('-', start);
        parts.push_back(rest.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (index >= parts.size() || parts[index].empty()) return std::nullopt;
    return pellum::levelmaker::Utility::StringToInt32(parts[index], 0);
}

int CurrentPart(size_t index) {
    std::optional<int> n = NamePart(index);
    if (n) return *n;
    engine::Log::Error("LevelManager: the current level name \"" + RuntimeGlobalValue::CurrentLevelName +
                       "\" is not of the form Level-{chapter}-{level}");
    return 0;
}

int LevelCount(int chapter) {
    auto it = LevelManager::levelCountMap.find(chapter);
    return it == LevelManager::levelCountMap.end() ? 0 : it->second;
}

}  // namespace

std::string LevelManager::GetSelectLevel(int chapterId, int levelId) {
    return "Level-" + std::to_string(chapterId) + "-" + std::to_string(levelId);
}

int LevelManager::GetCurrentChapter() { return CurrentPart(0); }

int LevelManager::GetCurrentLevel() { return CurrentPart(1); }

std::string LevelManager::GetNextLevel() {
    int chapter = GetCurrentChapter();
    int level = GetCurrentLevel() + 1;
    if (level > LevelCount(chapter)) {
        chapter += 1;
        level = 1;
        const int lastChapter = levelCountMap.rbegin()->first;
        if (chapter > lastChapter) {
            chapter = lastChapter;
            level = LevelCount(lastChapter);
        }
        // A name from before the first chapter starts the game at its first level.
        if (chapter < levelCountMap.begin()->first) chapter = levelCountMap.begin()->first;
    }
    int storedChapter = SaveDataHelper::GetInt("CurrentChapter", 1);
    int storedLevel = SaveDataHelper::GetInt("CurrentLevel", 1);
    if (chapter > storedChapter || (chapter == storedChapter && level > storedLevel)) {
        SaveDataHelper::SetInt("CurrentChapter", chapter);
        SaveDataHelper::SetInt("CurrentLevel", level);
    }
    return GetSelectLevel(chapter, level);
}

}  // namespace orvane::indiegame
