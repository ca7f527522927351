/*
 * Drives the UI manager with small templates made of JSON and checks how screens are loaded,
 * registered, shown, closed and unloaded. The fixture registers the templates, a test then calls
 * Manager(), and the outcome is read from the returned screen, from the children of root, and from
 * three records: the engine log, the channel messages and the trace. Destruction waits for the end
 * of the frame, so a test that unloads or destroys something runs Frames() before it looks at what
 * is left.
 */
#include "UiTestKit.h"

#include "ui/UI_BlackBottom.h"
#include "ui/UI_Loading.h"
#include "ui/UI_Restart.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextRaster.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class ScreenManager : public ui_test::UiTest {
protected:
    // Registering a template makes no object yet: the first test still finds a single child under
    // the root after it shows one of these three screens.
    ScreenManager() {
        AddScreen("UI_Restart", "UI_Restart", "", ButtonJson("RestartBtn", 0, false));
        AddScreen("UI_Loading", "UI_Loading");
        AddScreen("UI_Lose", "UI_Lose");
        // The backSprite field is bound by object name, so the ref has to match the child called
        // "Back". The panel sits on the backdrop object itself, where the backdrop test reads its
        // depth.
        h.AddTemplate("UI/UI_BlackBottom", R"({"name":"UI_BlackBottom","components":[{"type":"engine.Panel"},
            {"type":"orvane.indiegame.UI_BlackBottom","backSprite":{"ref":"Back"}}],
            "children":[{"name":"Back","components":[{"type":"engine.Sprite"},{"type":"engine.Button"}]}]})");
    }
    // A count, unlike a plain search, can prove that a line was not logged a second time.
    int Count(const std::string& needle) { return h.log.Count(needle); }
};

TEST_F(ScreenManager, TheFirstShowLoadsTheTemplateUnderTheRootAndLaterShowsReuseIt) {
    UIBase* first = Manager()->ShowUI("UI_Restart");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform()->Parent(), root->GetTransform()) << "screens live under the UI root";
    EXPECT_EQ(first->Owner()->Layer(), 5) << "and take its layer";
    EXPECT_TRUE(Manager()->IsShowing("UI_Restart"));
    EXPECT_EQ(Count("UI resource UI_Restart is loaded."), 1);

    EXPECT_EQ(Manager()->ShowUI("UI_Restart"), first);
    EXPECT_EQ(Count("UI resource UI_Restart is loaded."), 1) << "a registered screen is not loaded again";
    // Two shows and one child: no spare instance was left under the root beside the one returned.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(Manager()->GetUI<UI_Restart>(), first);
}

// A shown screen's "#key" labels read in the loaded language; a screen
// that opts out, and plain labels, keep their text.
TEST_F(ScreenManager, AShownScreenLocalisesItsKeyedLabels) {
    // The table is static and outlives the test, so the entry has a key of its own and is erased
    // at the end.
    UI_Localization::textDict["#Test_KeyedLabel"] = "载入中";
    const std::string labels =
        R"({"name":"Title","components":[{"type":"engine.Label","text":"#Test_KeyedLabel"}]},)"
        R"({"name":"Plain","components":[{"type":"engine.Label","text":"v1.0"}]})";
    // Takes the place of the fixture's bare template of the same name, which has no Title or Plain
    // child for the lookups below.
    AddScreen("UI_Loading", "UI_Loading", "", labels);
    AddScreen("UI_Lose", "UI_Lose", R"("useLocalization":false)", labels);
    // Both screens hold identical labels, so the useLocalization field alone accounts for the
    // different titles.
    struct Case {
        const char* screen;
        const char* title;
    } cases[] = {{"UI_Loading", "载入中"}, {"UI_Lose", "#Test_KeyedLabel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        UIBase* ui = Manager()->ShowUI(c.screen);
        ASSERT_NE(ui, nullptr);
        auto* title = ui->GetTransform()->Find("Title")->Owner()->GetComponent<engine::Label>();
        auto* plain = ui->GetTransform()->Find("Plain")->Owner()->GetComponent<engine::Label>();
        EXPECT_EQ(title->Text(), c.title);
        EXPECT_EQ(plain->Text(), "v1.0");
    }
    UI_Localization::textDict.erase("#Test_KeyedLabel");
}

// Texts prepared ahead are the very ones the screen lays out when it
// shows: localised or not as the screen says, at the root's scale, wrapped
// at a wrapping label's width.
TEST_F(ScreenManager, TextsPreparedAheadAreTheOnesTheShownScreenLaysOut) {
    UI_Localization::textDict["#Test_PreparedTitle"] = "静室";
    // Four labels but only three with text: Title, Plain and Body count towards the expected 3,
    // while Empty has nothing to lay out.
    const std::string labels =
        R"({"name":"Title","components":[{"type":"engine.Label","text":"#Test_PreparedTitle","fontSize":68}]},)"
        R"({"name":"Plain","components":[{"type":"engine.Label","text":"Touch to start","fontSize":30}]},)"
        R"({"name":"Body","components":[{"type":"engine.Label","text":"The quiet rooms are waiting for you",)"
        R"("overflow":1,"width":130,"spacingY":4}]},)"
        R"({"name":"Empty","components":[{"type":"engine.Label","text":""}]})";
    AddScreen("UI_Loading", "UI_Loading", "", labels);
    AddScreen("UI_Lose", "UI_Lose", R"("useLocalization":false)", labels);
    engine::TextRaster& raster = engine::TextRaster::Instance();
    for (const char* screen : {"UI_Loading", "UI_Lose"}) {
        SCOPED_TRACE(screen);
        // Both screens use the same Plain and Body texts, so with a filled cache the second round
        // could find them already laid out and the count would fall short of 3.
        raster.ClearCache();
        Frames();  // the root fitted to the screen
        // The count rises by 3 when the texts are prepared and must be back here once the screen
        // has shown. A text prepared with another size, scale or wrap width than its label asks
        // for would not be taken up and would stay in the count.
        const size_t before = raster.PreparedCount();
        Manager()->PrepareTexts(screen);
        EXPECT_EQ(raster.PreparedCount(), before + 3) << "every label with a text";
        ASSERT_NE(Manager()->ShowUI(screen), nullptr);
        Frames();
        EXPECT_EQ(raster.PreparedCount(), before) << "each was laid out as prepared";
    }
    const size_t before = raster.PreparedCount();
    // A name without a template prepares nothing, so the count must not move.
    Manager()->PrepareTexts("UI_NoSuchScreen");
    EXPECT_EQ(raster.PreparedCount(), before);
    UI_Localization::textDict.erase("#Test_PreparedTitle");
}

TEST_F(ScreenManager, ShowAndCloseAnnounceTheScreenOnTheChannelAndInTheTrace) {
    Manager()->ShowUI("UI_Restart");
    ASSERT_TRUE(Manager()->CloseUI("UI_Restart", false));
    EXPECT_FALSE(Manager()->IsShowing("UI_Restart"));
    ASSERT_TRUE(Manager()->CloseUI("UI_Restart", false)) << "closing a hidden screen still closes it";
    // Each entry is the message number and its text: -1 goes out on a show, -2 on a close. Closing
    // a hidden screen repeats the -2, so a listener can receive more closes than shows.
    EXPECT_EQ(channel, (Strings{"-1:UI_Restart", "-2:UI_Restart", "-2:UI_Restart"}));
    EXPECT_EQ(trace, (Strings{"screen.show UI_Restart", "screen.close UI_Restart", "screen.close UI_Restart"}));
}

TEST_F(ScreenManager, EmptyUnknownAndMissingNamesFailWithoutHarm) {
    EXPECT_EQ(Manager()->ShowUI(""), nullptr);
    EXPECT_FALSE(Manager()->CloseUI("", false));
    // False here means the name is not registered; for a screen that is registered but hidden,
    // CloseUI returns true.
    EXPECT_FALSE(Manager()->CloseUI("UI_Nowhere", true));
    EXPECT_FALSE(Manager()->IsShowing("UI_Nowhere"));
    EXPECT_EQ(Manager()->ShowUI("UI_Nowhere"), nullptr) << "a screen without a template cannot be shown";
    EXPECT_TRUE(h.log.Contains("error: UI resource UI_Nowhere could not be loaded from UI/"));
    // Neither the failed shows nor the failed closes may reach the listeners.
    EXPECT_TRUE(channel.empty());
}

TEST_F(ScreenManager, CloseAllWithUnloadDestroysEveryScreenButTheExceptedOne) {
    Manager()->ShowUI("UI_Loading");
    Manager()->ShowUI("UI_Restart");
    Manager()->ShowUI("UI_Lose");
    Manager()->CloseUI("UI_Lose", false);  // hidden screens go as well
    // Drops the messages of the four calls above, so that the last check sees just what CloseAllUI
    // sends.
    channel.clear();

    Manager()->CloseAllUI(true, {"UI_Loading"});
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Restart"), nullptr);
    EXPECT_EQ(Manager()->GetUI("UI_Lose"), nullptr);
    EXPECT_TRUE(Manager()->IsShowing("UI_Loading")) << "the loading screen stays as it was";
    // Three screens were under the root and two were destroyed, which leaves the loading screen.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(channel, (Strings{"-2:UI_Restart"})) << "only the showing one is closed; the hidden one is just unloaded";
}

TEST_F(ScreenManager, AScreenWithABackdropReusesItOnEveryShow) {
    AddScreen("UI_Option", "UI_Option", R"("useBlackBottom":true,"blackBottomAlpha":0.7)");
    UIBase* option = Manager()->ShowUI("UI_Option");
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->uiBottom);
    UI_BlackBottom* bottom = option->uiBottom.Get();
    // As a child of the screen the backdrop is hidden and destroyed along with it. Its panel
    // depth, one below the screen's, is what puts it behind its own parent.
    EXPECT_EQ(bottom->GetTransform()->Parent(), option->GetTransform());
    EXPECT_FLOAT_EQ(bottom->backSprite->Alpha(), 0.7f);
    EXPECT_EQ(bottom->GetComponent<engine::Panel>()->Depth(), option->GetComponent<engine::Panel>()->Depth() - 1)
        << "the backdrop is drawn just behind the screen";

    Manager()->CloseUI("UI_Option", false);
    Manager()->ShowUI("UI_Option");
    EXPECT_EQ(option->uiBottom.Get(), bottom);
    EXPECT_EQ(option->GetTransform()->ChildCount(), 1) << "no second backdrop";
}

TEST_F(ScreenManager, ASecondScreenOfARegisteredClassStartsHiddenButStaysUnregistered) {
    UIBase* first = Manager()->ShowUI("UI_Restart");
    // Instantiating the template directly goes round the manager's ShowUI, so the copy meets a
    // name that is already registered.
    engine::SceneObject* tpl = engine::Resources::LoadTemplate("UI/UI_Restart");
    engine::SceneObject* copy = engine::SceneObject::Instantiate(tpl, root->GetTransform());
    EXPECT_FALSE(copy->ActiveSelf()) << "Init ran on the copy";
    EXPECT_EQ(Manager()->GetUI("UI_Restart"), first);

    // The copy has the same screen name as the registered one, so a cleanup that went by name
    // alone would remove the wrong entry here.
    engine::SceneObject::Destroy(copy);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Restart"), first) << "the copy going away does not drop the registered screen";
}

TEST_F(ScreenManager, AScreenUnloadedAndShownAgainInOneFrameKeepsTheNewEntry) {
    Manager()->ShowUI("UI_Restart");
    // The first screen is only marked for destruction at this point, and the second registers
    // under the same name before it goes. The late cleanup of the first must leave that newer
    // entry alone.
    Manager()->CloseUI("UI_Restart", true);
    UIBase* second = Manager()->ShowUI("UI_Restart");
    ASSERT_NE(second, nullptr);
    Frames();  // the old one is destroyed at the end of the frame
    EXPECT_EQ(Manager()->GetUI("UI_Restart"), second);
    EXPECT_TRUE(Manager()->IsShowing("UI_Restart"));
}

TEST_F(ScreenManager, WithoutAUiRootInTheScenesOneIsMadeAndLogged) {
    // Destroyed at once, because a root that lived on until the end of the frame could still be
    // found by the search below.
    engine::SceneObject::DestroyImmediate(root);
    // Forgets the existing manager, so that the next Instance() call builds one anew and looks for
    // a root again.
    pellum::common::ResetComponentSingletonsForTests();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->UIRoot);
    EXPECT_EQ(ui->UIRoot->Name(), "UIRootAnchor");
    EXPECT_NE(ui->UIRoot->GetComponent<engine::UIRoot>(), nullptr);
    EXPECT_TRUE(h.log.Contains("warning: No active \"UIRootAnchor\" in the loaded scenes; a UI root is made for the screens"));
    // The root made as a fallback has to carry screens like one from a scene.
    EXPECT_NE(ui->ShowUI("UI_Loading"), nullptr);
}

}  // namespace
