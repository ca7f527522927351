/*
 * Runs the rolling credits and the closing credits on simulated time and checks the position of
 * the roll, the fade of the panel and the message or game flow that follows the close.
 */
#include "UiTestKit.h"

#include "ui/UI_About.h"

#include "game/GameSetting.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class Credits : public ui_test::UiTest {
protected:
    Credits() {
        // At 4800 units a second the two-second roll covers 9600 units, hence y near 4800 after 1
        // s and 9600 at the end.
        GameSetting::Instance().staffSpeed = 4800;  // a two-second roll
        AddScreen("UI_About", "UI_About", R"("content":{"ref":"Roll"})",
                  ButtonJson("CloseArea", 0, false) + R"(,{"name":"Roll"})");
        AddScreen("UI_About_End", "UI_About_End", R"("content":{"ref":"Roll"},"panel":{"ref":""})", R"({"name":"Roll"})");
    }
};

TEST_F(Credits, TheRollStartsFromTheTopEachTimeAndAnyTapCloses) {
    auto* about = Manager()->ShowUI<UI_About>();
    Seconds(1.f);
    // The tolerance of 100 units is about 0.02 s of rolling, room for roughly a frame.
    EXPECT_NEAR(about->content->LocalPosition().y, 4800.f, 100.f);
    Manager()->ShowUI("UI_About");
    EXPECT_EQ(about->content->LocalPosition().y, 0.f);
    Seconds(3.f);
    EXPECT_NEAR(about->content->LocalPosition().y, 9600.f, 1e-2f);
    channel.clear();
    Tap("UI_About/CloseArea");
    Frames();
    EXPECT_FALSE(about->IsShowing());
    EXPECT_EQ(channel, (Strings{"-2:UI_About", "4:false"}));
}

TEST_F(Credits, TheClosingCreditsWaitForTheEndMusicThenBootAgain) {
    auto* end = Manager()->ShowUI<UI_About_End>();
    EXPECT_EQ(channel, (Strings{"-1:UI_About_End", "5:true"}));
    Seconds(3.f + 5.f + 2.f + 6.f + 1.f);  // fade in, wait, roll, at least 6 s, and on
    EXPECT_TRUE(end->IsShowing()) << "the music is still playing";
    EXPECT_NEAR(end->panel->Alpha(), 1.f, 1e-3f);

    // After 17 s the music alone holds the screen open. Once it stops, the fade is past half by 2
    // s and the screen is closed by 3.2 s.
    sound.musicPlaying = false;
    Seconds(2.f);
    EXPECT_LT(end->panel->Alpha(), 0.5f) << "fading out";
    Seconds(1.2f);
    EXPECT_FALSE(end->IsShowing());
    EXPECT_EQ(flow, (Strings{"Boot"}));
}

}  // namespace
