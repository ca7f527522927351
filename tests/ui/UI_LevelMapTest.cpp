/*
 * Tests the level map, six chapter toggles above six level buttons. A test stores the progress,
 * opens the map, taps objects by their path and reads the level buttons back as a short string.
 * What is open follows from the chosen chapter and the saved progress: earlier chapters are open
 * throughout, the saved one up to the saved level, later ones not at all.
 */
#include "UiTestKit.h"

#include "ui/UI_LevelMap.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class LevelMap : public ui_test::UiTest {
protected:
    LevelMap() {
        std::string kids, chapters, levels;
        // The columns run from x = -350 to 400 in steps of 150 and the sprites are 120 wide, so
        // neighbours do not overlap and a tap lands on one button.
        for (int i = 1; i <= 6; ++i) {
            std::string c = "Chapter-" + std::to_string(i), l = "Level-" + std::to_string(i);
            kids += R"({"name":")" + c + R"(","position":[)" + std::to_string(-500 + 150 * i) +
                    R"(,200,0],"components":[{"type":"engine.Sprite","width":120,"height":60},
                     {"type":"engine.Toggle","group":1},{"type":"engine.Button"}]},)";
            kids += R"({"name":")" + l + R"(","position":[)" + std::to_string(-500 + 150 * i) +
                    R"(,0,0],"components":[{"type":"engine.Sprite","width":120,"height":60},{"type":"engine.Button"}]},)";
            // The ref lists need a comma before every entry but the first, while the children
            // above can each end in one because Title and BackBtn still follow.
            chapters += std::string(i > 1 ? "," : "") + R"({"ref":")" + c + "\"}";
            levels += std::string(i > 1 ? "," : "") + R"({"ref":")" + l + "\"}";
        }
        kids += R"({"name":"Title","components":[{"type":"engine.Label","text":"Chapter"}]},)" + ButtonJson("BackBtn", -250, false);
        AddScreen("UI_LevelMap", "UI_LevelMap",
                  R"("chapterList":[)" + chapters + R"(],"levelList":[)" + levels + R"(],"title":{"ref":"Title"})", kids);
    }
    UI_LevelMap* Open(int chapter, int level) {
        // Stored before the show, because the map takes its chapter and open levels from the save
        // as it opens.
        SaveDataHelper::SetInt("CurrentChapter", chapter);
        SaveDataHelper::SetInt("CurrentLevel", level);
        auto* map = Manager()->ShowUI<UI_LevelMap>();
        Frames();
        return map;
    }
    // Per level button: "-" hidden, "o" open, "x" shown but closed.
    std::string Buttons(UI_LevelMap* map) {
        std::string s;
        // Hidden is tested first, so a hidden button reads "-" whether or not it is enabled.
        for (auto& b : map->levelList) s += !b->Owner()->ActiveSelf() ? '-' : b->IsEnabled() ? 'o' : 'x';
        return s;
    }
};

TEST_F(LevelMap, OpensOnTheSavedChapterWithItsLevelsUpToTheSavedOne) {
    UI_LevelMap* map = Open(3, 4);
    EXPECT_EQ(map->selectChapter, 3);
    // Chapters count from 1 and the list from 0, so chapter 3 is entry 2.
    EXPECT_TRUE(map->chapterList[2]->Value());
    EXPECT_EQ(map->title->Text(), "第3章") << "the start-up language's chapter pattern";
    // Saved level 4 opens the first four; levels 5 and 6 are visible but closed.
    EXPECT_EQ(Buttons(map), "ooooxx");
}

TEST_F(LevelMap, ChoosingAChapterOpensEarlierOnesWhollyAndLaterOnesNotAtAll) {
    UI_LevelMap* map = Open(3, 4);
    // Chapters differ in length: 2 shows five buttons and 6 shows one. The map stays open between
    // the taps, so going from chapter 6 to 1 also proves that hidden buttons come back.
    const std::pair<const char*, const char*> cases[] = {
        {"Chapter-2", "ooooo-"}, {"Chapter-3", "ooooxx"}, {"Chapter-6", "x-----"}, {"Chapter-1", "oooooo"},
    };
    for (auto [tap, expect] : cases) {
        Tap(std::string("UI_LevelMap/") + tap);
        Frames();
        EXPECT_EQ(Buttons(map), expect) << tap;
    }
}

TEST_F(LevelMap, ALevelButtonEntersThatLevelOfTheSelectedChapter) {
    Open(3, 4);
    // Chapter 2 is not the saved one, so the expected "Level-2-5" shows that the level name is
    // built from the selection.
    Tap("UI_LevelMap/Chapter-2");
    Frames();
    Tap("UI_LevelMap/Level-5");
    Frames();
    Tap("UI_LevelMap/Chapter-3");
    Frames();
    Tap("UI_LevelMap/Level-6");  // closed: nothing happens
    Frames();
    EXPECT_EQ(flow, (Strings{"Gaming Start Level-2-5"}));
}

TEST_F(LevelMap, TheToggleSpriteShowsOnlyWhileItsChapterIsNotChosen) {
    UI_LevelMap* map = Open(2, 1);
    Tap("UI_LevelMap/Chapter-4");
    Frames();
    // Index 3 is chapter 4. Chapter 2 was chosen on opening, so its sprite has to be switched on
    // again by the tap.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map->chapterList[i]->GetComponent<engine::Sprite>()->Enabled(), i != 3) << "chapter " << i + 1;
}

TEST_F(LevelMap, BackClosesTheMapAndBringsTheMenuGirlBack) {
    Open(1, 1);
    // Opening the map sends messages of its own, which must not mix with those of the button.
    channel.clear();
    Tap("UI_LevelMap/BackBtn");
    Frames();
    EXPECT_FALSE(Manager()->IsShowing("UI_LevelMap"));
    EXPECT_NE(Manager()->GetUI("UI_LevelMap"), nullptr) << "kept for the next visit";
    EXPECT_EQ(channel, (Strings{"-2:UI_LevelMap", "4:false"}));
}

TEST(LevelMapRule, EnablingByChapterAndSavedProgress) {
    struct Case {
        int chapter, index, savedChapter, savedLevel;
        bool open;
    };
    // The index counts from 0 and the saved level from 1, so in the saved chapter a level is open
    // while index < savedLevel: with level 4 saved, index 3 is open and 4 is not. Chapter lengths
    // play no part: index 5 of chapter 2 counts as open, although the map shows only five buttons
    // there.
    const Case cases[] = {
        {2, 5, 3, 1, true},  {3, 0, 3, 1, true},  {3, 1, 3, 1, false}, {3, 3, 3, 4, true},
        {3, 4, 3, 4, false}, {4, 0, 3, 6, false}, {1, 0, 1, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_LevelMap::LevelOpen(c.chapter, c.index, c.savedChapter, c.savedLevel), c.open)
            << c.chapter << "/" << c.index << " at " << c.savedChapter << "-" << c.savedLevel;
}

}  // namespace
