/*
 * Walks through the start menu from the touch panel to its entries, with and without a game in
 * progress. Open does the steps common to most tests: show, one frame, tap the touch panel, wait
 * for the menu to fade in. The saved values decide the rest, such as whether Continue is offered
 * and whether a new game asks first, so tests write them before calling Open. Results are read
 * from the recorded flow and channel, the saved data and the two panels' alpha.
 */
#include "UiTestKit.h"

#include "ui/UI_StartMenu.h"

#include "platform/ISDK.h"

#include "engine/widgets/TextRaster.h"

#include <functional>

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class StartMenu : public ui_test::UiTest {
protected:
    StartMenu() {
        std::string menu = R"({"name":"Menu","components":[{"type":"engine.Panel","depth":1}],"children":[
            {"name":"Buttons","components":[{"type":"engine.Grid","arrangement":1,"cellHeight":80}],"children":[)" +
                           ButtonJson("ContinueBtn", 0, true) + "," + ButtonJson("NewGameBtn", 0, true) + "," +
                           ButtonJson("CreditsBtn", 0, true) + "]}]}";
        // The touch panel lies above the menu, at depth 2 against 1, and takes the first tap.
        std::string touch = R"({"name":"Touch","components":[{"type":"engine.Panel","depth":2}],"children":[)" +
                            ButtonJson("TouchBtn", 0, false) + "]}";
        // btnList is read by position: index 0 must stay ContinueBtn, as the tests look there for
        // the entry that is hidden without a game.
        AddScreen("UI_StartMenu", "UI_StartMenu",
                  R"("btnList":[{"ref":"Menu/Buttons/ContinueBtn"},{"ref":"Menu/Buttons/NewGameBtn"},{"ref":"Menu/Buttons/CreditsBtn"}],
                     "grid":{"ref":"Menu/Buttons"},"versionLabel":{"ref":"Version"},"touchPanel":{"ref":"Touch"},
                     "menuPanel":{"ref":"Menu"},"girlObj":{"ref":"Girl"})",
                  menu + "," + touch + R"(,{"name":"Version","components":[{"type":"engine.Label","text":"v"}]},{"name":"Girl"})");
        AddScreen("UI_Restart", "UI_Restart", "", ButtonJson("RestartBtn", 0, true) + "," + ButtonJson("QuitBtn", -80, true));
        AddScreen("UI_LevelMap", "UI_LevelMap");
    }
    // Returns with the menu panel in view and the touch panel faded out. The pointer is valid only
    // as long as the screen is loaded.
    UI_StartMenu* Open() {
        auto* m = Manager()->ShowUI<UI_StartMenu>();
        Frames();
        Tap("UI_StartMenu/TouchBtn");
        Seconds(1.1f);
        return m;
    }
};

// The version label's text is the screen's own: prepared ahead as given,
// it is the one laid out; the file's placeholder would not be.
TEST_F(StartMenu, TheVersionTextPreparedAheadIsTheOneItShows) {
    engine::TextRaster& raster = engine::TextRaster::Instance();
    // Emptying the cache and running a frame first gives a steady baseline for the counts below.
    raster.ClearCache();
    Frames();
    const size_t before = raster.PreparedCount();
    Manager()->PrepareTexts("UI_StartMenu", {{"Version", UI_StartMenu::VersionText()}});
    EXPECT_EQ(raster.PreparedCount(), before + 1);
    Open();
    // The count falls back by one only if the label lays out exactly the prepared text; any other
    // text would leave the entry waiting and the count at before + 1.
    EXPECT_EQ(raster.PreparedCount(), before) << "taken by the version label";
}

TEST_F(StartMenu, AFirstStartHasNothingToContinueAndStartsTheFirstLevelAtOnce) {
    UI_StartMenu* m = Open();
    EXPECT_FALSE(m->btnList[0]->ActiveSelf()) << "no continue entry";
    ASSERT_NE(ISDK::Instance(), nullptr);
    EXPECT_EQ(m->versionLabel->Text(), "v" + ISDK::Instance()->AppVersion());
    EXPECT_FLOAT_EQ(m->touchPanel->Alpha(), 0.f);
    EXPECT_FLOAT_EQ(m->menuPanel->Alpha(), 1.f) << "the first touch leads to the menu";

    Tap("UI_StartMenu/NewGameBtn");
    Seconds(1.1f);
    EXPECT_EQ(flow, (Strings{"Gaming Start Level-1-1"}));
    // Starting a new game marks one as in progress, so the next visit can offer Continue.
    EXPECT_TRUE(SaveDataHelper::GetBool("IsContinueGame", false));
    EXPECT_FALSE(Manager()->IsShowing("UI_Restart"));
}

TEST_F(StartMenu, WithAGameInProgressANewGameAsksFirstAndThenErasesTheSave) {
    SaveDataHelper::SetBool("IsContinueGame", true);
    SaveDataHelper::SetBool("MusicOff", true);
    SaveDataHelper::SetInt("CurrentChapter", 4);
    UI_StartMenu* m = Open();
    EXPECT_TRUE(m->btnList[0]->ActiveSelf());
    // Drops the notices from opening the start menu, so the list compared at the end begins with
    // the question screen.
    channel.clear();

    Tap("UI_StartMenu/NewGameBtn");
    Seconds(1.1f);
    EXPECT_TRUE(Manager()->IsShowing("UI_Restart"));
    EXPECT_FALSE(m->girlObj->ActiveSelf()) << "the girl makes room for the question";
    // Nothing may start while the question is still open.
    EXPECT_TRUE(flow.empty());

    Tap("UI_Restart/RestartBtn");
    Seconds(1.1f);
    EXPECT_EQ(flow, (Strings{"Gaming Start Level-1-1"}));
    EXPECT_FALSE(SaveDataHelper::HasKey("MusicOff")) << "the switches go with the save";
    EXPECT_FALSE(SaveDataHelper::HasKey("CurrentChapter"));
    // The erased save also held this flag, so it has to be written again after the erasing; the
    // other order would lose it.
    EXPECT_TRUE(SaveDataHelper::GetBool("IsContinueGame", false));
    // Id 4 goes true once the question is shown and false once it has closed, so the girl returns
    // only after the question is gone.
    EXPECT_EQ(channel, (Strings{"-1:UI_Restart", "4:true", "-2:UI_Restart", "4:false"}));
}

TEST_F(StartMenu, DecliningTheNewGameKeepsTheSave) {
    SaveDataHelper::SetBool("IsContinueGame", true);
    SaveDataHelper::SetInt("CurrentChapter", 4);
    Open();
    Tap("UI_StartMenu/NewGameBtn");
    Seconds(1.1f);
    Tap("UI_Restart/QuitBtn");
    Seconds(1.1f);
    EXPECT_TRUE(flow.empty());
    // The default is 1, so reading 4 proves that the stored chapter survived.
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 4);
    EXPECT_EQ(Manager()->GetUI("UI_Restart"), nullptr) << "the question is unloaded";
}

TEST_F(StartMenu, ContinueOpensTheLevelMapAndEveryShowStartsOnTheTouchPanel) {
    SaveDataHelper::SetBool("IsContinueGame", true);
    UI_StartMenu* m = Open();
    ASSERT_TRUE(m->girlObj->ActiveSelf());
    Tap("UI_StartMenu/ContinueBtn");
    Seconds(1.1f);
    EXPECT_TRUE(Manager()->IsShowing("UI_LevelMap"));
    EXPECT_FALSE(m->girlObj->ActiveSelf()) << "her figure hides behind the level map";
    // The menu is shown again without having been unloaded, so the two alphas must be reset by the
    // show step itself, undoing what Open left behind.
    Manager()->ShowUI("UI_StartMenu");
    EXPECT_FLOAT_EQ(m->touchPanel->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(m->menuPanel->Alpha(), 0.f);
}

}  // namespace
