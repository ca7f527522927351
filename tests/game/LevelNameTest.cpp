// Level names read into chapter and level, and the chapter rules on them.
#include "game/LevelName.h"

#include <gtest/gtest.h>

namespace orvane::indiegame {
namespace {

// Chapter and level are read on their own, so one may be absent while the other is there:
// "Level-x-2" has no chapter but still has level 2, and "Level-3" has chapter 3 and no level. An
// absent number is nullopt, never 0, so a caller has to test for it before using it.
TEST(LevelNameTest, NumbersAreReadFromTheName) {
    const struct {
        const char* name;
        std::optional<int> chapter, level;
    } cases[] = {{"Level-1-1", 1, 1},
                 {"Level-4-6", 4, 6},
                 {"Level-6-1", 6, 1},
                 {"Level-3", 3, std::nullopt},
                 {"Level-x-2", std::nullopt, 2},
                 {"Test-Level-Sight", std::nullopt, std::nullopt},
                 {"", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        LevelName n(c.name);
        EXPECT_EQ(n.Chapter(), c.chapter) << c.name;
        EXPECT_EQ(n.Level(), c.level) << c.name;
        EXPECT_EQ(n.Text(), c.name);
    }
    EXPECT_EQ(LevelName::Make(2, 5), "Level-2-5");
    // A name counts as a level even when a number is missing, so passing this check does not
    // promise that Chapter() or Level() holds a value. The second list shows that case matters:
    // "level-1-1" is refused.
    for (const char* level : {"Level-1-1", "Test-Level-Sight", "Level-3"}) EXPECT_TRUE(LevelName(level).NamesALevel()) << level;
    for (const char* other : {"Boot", "", "Story-1-1", "level-1-1"}) EXPECT_FALSE(LevelName(other).NamesALevel()) << other;
}

// Most rules hang on the chapter, but two also look at the level: ground shadows appear at 4-2 and
// not at 4-1, the scripted death at 5-6 and not at 5-5.
TEST(LevelNameTest, EachChapterHasItsRules) {
    const struct {
        const char* name;
        // The rows fill these flags by position, so a new flag needs its value in the same place
        // in each row. The two fog flags are not opposites: 2-1 has neither.
        bool firstFog, noFog, groundShadows, screenEffect, lineDrawing, scriptedDeath, finalChapter;
    } cases[] = {
        {"Level-1-3", true, false, false, false, false, false, false},
        {"Level-2-1", false, false, false, true, false, false, false},
        {"Level-3-2", false, true, false, false, false, false, false},
        {"Level-4-1", false, true, false, false, false, false, false},
        {"Level-4-2", false, true, true, false, false, false, false},
        {"Level-5-5", false, true, false, false, true, false, false},
        {"Level-5-6", false, true, false, false, true, true, false},
        {"Level-6-1", false, true, false, false, false, false, true},
        {"Test-Level-Sight", false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        LevelName n(c.name);
        EXPECT_EQ(n.HasFirstFogSteps(), c.firstFog) << c.name;
        EXPECT_EQ(n.HasNoFogSteps(), c.noFog) << c.name;
        EXPECT_EQ(n.HasGroundShadows(), c.groundShadows) << c.name;
        EXPECT_EQ(n.HasCameraScreenEffect(), c.screenEffect) << c.name;
        EXPECT_EQ(n.HasCameraLineDrawing(), c.lineDrawing) << c.name;
        EXPECT_EQ(n.HasScriptedDeath(), c.scriptedDeath) << c.name;
        EXPECT_EQ(n.IsFinalChapter(), c.finalChapter) << c.name;
    }
}

// The track name is built from the chapter alone, so 5-6 gives "zuriro_chapter5". A name without a
// readable chapter has no track, even if its level can be read.
TEST(LevelNameTest, ChapterMusicFollowsTheChapterNumber) {
    const struct {
        const char* name;
        std::optional<std::string> music;
    } cases[] = {{"Level-1-1", "zuriro_chapter1"}, {"Level-5-6", "zuriro_chapter5"},
                 {"Level-6-1", std::nullopt},  // the ending piece, played once, not looped
                 {"Test-Level-Sight", std::nullopt}, {"Level-x-2", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(LevelName(c.name).ChapterMusic(), c.music) << c.name;
}

}  // namespace
}  // namespace orvane::indiegame
