/*
 * Taps the switches of the options screen and checks the saved setting, the marker object and the
 * calls that reach the sound recorder. The saved keys hold the off state, so a marker is active
 * while its key is false.
 */
#include "UiTestKit.h"

#include "ui/UI_Option.h"

using namespace orvane::indiegame;

namespace {

class Options : public ui_test::UiTest {
protected:
    Options() {
        // The two switches are built with false and answer within a frame; BackBtn is built with
        // true, and the test gives it 1.1 s.
        AddScreen("UI_Option", "UI_Option", R"("musicToggle":{"ref":"MusicOn"},"soundToggle":{"ref":"SoundOn"})",
                  ButtonJson("BackBtn", 0, true) + "," + ButtonJson("MusicBtn", 80, false) + "," +
                      ButtonJson("SoundBtn", 160, false) + R"(,{"name":"MusicOn"},{"name":"SoundOn"})");
    }
};

TEST_F(Options, TheMusicSwitchSilencesTheMusicAtOnceAndForGood) {
    auto* o = Manager()->ShowUI<UI_Option>();
    EXPECT_TRUE(o->musicToggle->ActiveSelf());
    Tap("UI_Option/MusicBtn");
    Frames();
    EXPECT_TRUE(SaveDataHelper::GetBool("MusicOff", false));
    EXPECT_FALSE(o->musicToggle->ActiveSelf());
    // Exactly one pause call, with true; a second entry after closing would mean the music was
    // resumed.
    EXPECT_EQ(sound.pauses, (std::vector<bool>{true}));

    Tap("UI_Option/BackBtn");
    Seconds(1.1f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Option"), nullptr);
    EXPECT_EQ(sound.pauses, (std::vector<bool>{true})) << "closing the options does not bring the music back";
    EXPECT_FALSE(Manager()->ShowUI<UI_Option>()->musicToggle->ActiveSelf());
}

TEST_F(Options, TheSoundSwitchOnlyFlipsTheSetting) {
    // Set before the screen opens, so the tap below turns the sound back on.
    SaveDataHelper::SetBool("SoundOff", true);
    auto* o = Manager()->ShowUI<UI_Option>();
    EXPECT_FALSE(o->soundToggle->ActiveSelf());
    Tap("UI_Option/SoundBtn");
    Frames();
    // The default is the opposite of the expected value, so a missing key would fail too.
    EXPECT_FALSE(SaveDataHelper::GetBool("SoundOff", true));
    EXPECT_TRUE(o->soundToggle->ActiveSelf());
    EXPECT_TRUE(sound.pauses.empty());
}

}  // namespace
