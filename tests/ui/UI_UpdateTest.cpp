/*
 * Checks the two update screens with a prepared version answer, and catches page openings before
 * they leave the process. The fixture swaps in its own launcher, builds the same template for both
 * screens and fills the answer. Each test may change the answer, then passes it to ShowUI, taps a
 * button and looks at the recorded launches and at whether the screen stayed.
 */
#include "UiTestKit.h"

#include "ui/UI_Update.h"

#include "platform/UrlOpener.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class UpdateScreens : public ui_test::UiTest {
protected:
    UpdateScreens() {
        // Returning true tells the opener that the launch worked, though nothing is started; each
        // argument list is only recorded.
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        for (const char* name : {"UI_Update_Force", "UI_Update_Weak"})
            AddScreen(name, name, R"("title":{"ref":"Title"})",
                      ButtonJson("UpdateBtn", 0, true) + "," + ButtonJson("CancelBtn", -80, true) +
                          R"(,{"name":"Title","components":[{"type":"engine.Label","text":"#Update_Tip"}]})");
        answer.download_url = "https://example.org/quiet-rooms";
        answer.tiptxt = "New rooms to explore";
    }
    // The launcher captures this, so it must be taken out before the fixture goes away.
    ~UpdateScreens() override { UrlOpener::SetLauncher({}); }
    // std::any copies the answer, so changes have to be made before ShowUI is called.
    HttpCommunication::VersionInfo::Result answer;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(UpdateScreens, TheForcedScreenOpensThePageAndNeverGoesAway) {
    auto* s = Manager()->ShowUI<UI_Update_Force>(std::any(answer));
    EXPECT_EQ(s->title->Text(), "New rooms to explore");
    Tap("UI_Update_Force/UpdateBtn");
    Seconds(1.1f);
    // The button is in the template on purpose: tapping it must neither close the forced screen
    // nor add a launch.
    Tap("UI_Update_Force/CancelBtn");
    Seconds(1.1f);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/quiet-rooms"}}));
    EXPECT_TRUE(Manager()->IsShowing("UI_Update_Force"));
}

TEST_F(UpdateScreens, TheOptionalScreenCanBeLeft) {
    answer.tiptxt.clear();  // the template's text stays
    auto* s = Manager()->ShowUI<UI_Update_Weak>(std::any(answer));
    Frames();
    // An empty tip must not wipe the label, which keeps the caption from the template.
    EXPECT_NE(s->title->Text(), "");
    Tap("UI_Update_Weak/CancelBtn");
    Seconds(1.1f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Update_Weak"), nullptr);
    EXPECT_TRUE(launched.empty());
}

TEST_F(UpdateScreens, OnlyWebPagesAreOpened) {
    // A file address must not reach the launcher, and the screen stays open after the tap.
    answer.download_url = "file:///etc/passwd";
    Manager()->ShowUI("UI_Update_Weak", std::any(answer));
    Tap("UI_Update_Weak/UpdateBtn");
    Seconds(1.1f);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(Manager()->IsShowing("UI_Update_Weak"));
}

}  // namespace
