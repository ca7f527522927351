/*
 * Checks how LevelManager works out the level after the current one and records progress.
 * GetNextLevel takes no arguments: the current name comes from RuntimeGlobalValue, and the
 * furthest chapter and level are kept in the SaveDataHelper cache. Both outlive a test, so the
 * fixture resets the cache before and after each test and clears the name afterwards.
 */
#include "game/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"

namespace orvane::indiegame {
namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SaveDataHelper::Cache() = SaveTable(); }
    void TearDown() override {
        SaveDataHelper::Cache() = SaveTable();
        RuntimeGlobalValue::CurrentLevelName.clear();
    }
    std::string NextFrom(const std::string& current) {
        RuntimeGlobalValue::CurrentLevelName = current;
        return LevelManager::GetNextLevel();
    }
};

// The chapters have 6, 5, 6, 6, 6 and 1 levels. The last level leads to itself, and a name past
// the end, such as Level-9-4, also gives Level-6-1.
TEST_F(LevelManagerTest, SequenceCrossesChapterEnds) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"Level-1-1", "Level-1-2"}, {"Level-1-6", "Level-2-1"}, {"Level-2-5", "Level-3-1"},
        {"Level-3-6", "Level-4-1"}, {"Level-4-6", "Level-5-1"}, {"Level-5-6", "Level-6-1"},
        {"Level-6-1", "Level-6-1"}, {"Level-9-4", "Level-6-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(NextFrom(c.from), c.to) << c.from;
}

TEST_F(LevelManagerTest, WalkingTheWholeGameVisitsThirtyLevels) {
    std::string name = "Level-1-1";
    // Level-1-1 counts as visited from the start, and the walk ends when a level leads to itself.
    int visited = 1;
    while (true) {
        std::string next = NextFrom(name);
        if (next == name) break;
        name = next;
        ++visited;
    }
    EXPECT_EQ(visited, 30);
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 6);
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 1);
}

TEST_F(LevelManagerTest, ProgressNeverGoesBackwards) {
    SaveDataHelper::SetInt("CurrentChapter", 3);
    SaveDataHelper::SetInt("CurrentLevel", 2);
    // The chapter is compared before the level: 1-4 has the higher level number but comes before
    // the saved 3-2, so the save stays. Reaching 3-3 below does move it on.
    EXPECT_EQ(NextFrom("Level-1-3"), "Level-1-4");
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 3);
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 2);
    EXPECT_EQ(NextFrom("Level-3-2"), "Level-3-3");
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 3);
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 3);
    EXPECT_EQ(SaveDataHelper::Cache().Find("CurrentLevel")->AsString(), "3");
}

TEST_F(LevelManagerTest, NamesAndNumbers) {
    // The name is only put together from the numbers; 7-9 lies outside the level sequence.
    EXPECT_EQ(LevelManager::GetSelectLevel(7, 9), "Level-7-9");
    RuntimeGlobalValue::CurrentLevelName = "Level-4-12";
    EXPECT_EQ(LevelManager::GetCurrentChapter(), 4);
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 12);
    int total = 0;
    for (auto [chapter, count] : LevelManager::levelCountMap) total += count;
    EXPECT_EQ(total, 30);
}

// A name that does not parse leads to the first level, with an error in the log, and not to a
// failure.
TEST_F(LevelManagerTest, UnparsableCurrentNameStartsAtTheFirstLevel) {
    engine::LogCapture log;
    EXPECT_EQ(NextFrom(""), "Level-1-1");
    EXPECT_EQ(NextFrom("Boot"), "Level-1-1");
    EXPECT_EQ(NextFrom("Level-x-2"), "Level-1-1");
    EXPECT_TRUE(log.Contains("error: LevelManager: the current level name \"Boot\""));
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 1);
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 1);
}

}  // namespace
}  // namespace orvane::indiegame
