/*
 * Works out which level follows the current one and raises the stored progress when that level
 * lies further on. The current name is parsed again on each request, so the result follows
 * RuntimeGlobalValue::CurrentLevelName directly.
 */
#include "game/LevelManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"
#include "game/LevelName.h"

namespace orvane::indiegame {

namespace {

// Index 0 asks for the chapter, any other index for the level.
int CurrentPart(size_t index) {
    const LevelName name = LevelName::Current();
    std::optional<int> n = index == 0 ? name.Chapter() : name.Level();
    if (n) return *n;
    engine::Log::Error("LevelManager: the current level name \"" + RuntimeGlobalValue::CurrentLevelName +
                       "\" is not of the form Level-{chapter}-{level}");
    return 0;
}

// An unknown chapter counts as having 0 levels, which makes GetNextLevel step past it.
int LevelCount(int chapter) {
    auto it = LevelManager::levelCountMap.find(chapter);
    return it == LevelManager::levelCountMap.end() ? 0 : it->second;
}

}  // namespace

std::string LevelManager::GetSelectLevel(int chapterId, int levelId) {
    return LevelName::Make(chapterId, levelId);
}

int LevelManager::GetCurrentChapter() { return CurrentPart(0); }

int LevelManager::GetCurrentLevel() { return CurrentPart(1); }

std::string LevelManager::GetNextLevel() {
    int chapter = GetCurrentChapter();
    int level = GetCurrentLevel() + 1;
    // After Level-2-5, level 6 exceeds the 5 of chapter 2, giving Level-3-1. After Level-6-1,
    // chapter 7 is past the end, so it falls back to Level-6-1. An unreadable name gives chapter
    // 0, level 1, and ends at Level-1-1.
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
    // The chapter decides first and the level only within the same chapter: with 3-4 stored,
    // reaching 4-1 is recorded and 2-5 is not.
    if (chapter > storedChapter || (chapter == storedChapter && level > storedLevel)) {
        SaveDataHelper::SetInt("CurrentChapter", chapter);
        SaveDataHelper::SetInt("CurrentLevel", level);
    }
    return GetSelectLevel(chapter, level);
}

}  // namespace orvane::indiegame
