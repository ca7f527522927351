#pragma once
// The level structure (chapters of levels named "Level-{0}-{1}", both
// counted from 1) and the rule for what comes next. Asking for the next
// level also records the player's progress in the save store ("CurrentChapter"
// and "CurrentLevel", both 1 when absent); it reaches the file with the
// store's next Save. Main thread only.
#include <map>
#include <string>

namespace orvane::indiegame {

class LevelManager {
public:
    // Chapter number -> number of levels in it.
    static inline const std::map<int, int> levelCountMap = {{1, 6}, {2, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 1}};

    // The level after RuntimeGlobalValue::CurrentLevelName; the last level's
    // successor is itself. Progress never goes backwards. A current name
    // that does not parse is logged and treated as before the first level.
    static std::string GetNextLevel();
    // No check that the level exists.
    static std::string GetSelectLevel(int chapterId, int levelId);
    // The numbers of the current level name; 0 (logged) when it does not
    // have the form "Level-{0}-{1}".
    static int GetCurrentChapter();
    static int GetCurrentLevel();
};

}  // namespace orvane::indiegame
