/*
 * Follows the pause menu and the defeat screen through what they change outside themselves: time
 * scale, sound scale, camera blur and the event channel. The pause menu stops time and blurs the
 * view, and must undo both whether it is resumed or unloaded. Defeat only blurs. A global slot
 * holds the blur component, which the fixture fills before any screen opens and empties
 * afterwards.
 */
#include "UiTestKit.h"

#include "ui/UI_PauseMenu.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

// Stands in for the camera's blur image effect.
struct FakeBlur : engine::Component {
    // The starting value is also the strength the blur has to climb back to after it has been set
    // to zero.
    float BlurSize = 0.5f;
};

class PauseMenu : public ui_test::UiTest {
protected:
    PauseMenu() {
        // Registering the field under its name makes BlurSize reachable for code that does not
        // know this type.
        engine::TypeRegistry::Instance().Register<FakeBlur>("test.FakeBlur").Field("BlurSize", &FakeBlur::BlurSize);
        blur = engine::SceneObject::Create("Main3DCamera")->AddComponent<FakeBlur>();
        // Starts disabled, so a test can tell that a screen switched it on.
        blur->SetEnabled(false);
        pellum::common::RuntimeGlobalValue_C::BlurBox = blur;
        std::string buttons;
        for (const char* b : {"ResumeBtn", "RestartBtn", "OptionBtn", "QuitBtn"})
            buttons += (buttons.empty() ? "" : ",") + ButtonJson(b, 0, true);
        AddScreen("UI_PauseMenu", "UI_PauseMenu", "", buttons);
        AddScreen("UI_Lose", "UI_Lose", "", ButtonJson("RestartBtn", 0, true) + "," + ButtonJson("QuitBtn", -80, true));
        AddScreen("UI_Option", "UI_Option", "", ButtonJson("BackBtn", 0, true));
    }
    // The global slot outlives the fixture; emptying it keeps the next test from finding this
    // test's component.
    ~PauseMenu() override { pellum::common::RuntimeGlobalValue_C::BlurBox.Reset(); }
    FakeBlur* blur;
};

TEST_F(PauseMenu, ItHoldsTheGameBlursTheViewAndResumeGivesEverythingBack) {
    Manager()->ShowUI("UI_PauseMenu");
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(sound.scales, (Strings{"0 but music"}));
    EXPECT_TRUE(blur->Enabled());
    // Read before any frame has run: the blur starts from zero, then rises to 0.5 within 1.6 s.
    EXPECT_FLOAT_EQ(blur->BlurSize, 0.f);
    Seconds(1.6f);  // real time: the game is paused
    EXPECT_NEAR(blur->BlurSize, 0.5f, 1e-3f);
    // Entries read id:value. The screen's own show notice, with its name, comes before the 5:true
    // that goes with the pause.
    EXPECT_EQ(channel, (Strings{"-1:UI_PauseMenu", "5:true"}));

    Tap("UI_PauseMenu/ResumeBtn");
    Seconds(1.1f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_PauseMenu"), nullptr) << "resuming destroys the pause screen";
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(sound.scales, (Strings{"0 but music", "1 but music"}));
    EXPECT_FALSE(blur->Enabled());
    EXPECT_EQ(channel.back(), "5:false");
}

TEST_F(PauseMenu, TwoTapsOnRestartWithinTheLineAnimationRestartOnce) {
    Manager()->ShowUI("UI_PauseMenu");
    Tap("UI_PauseMenu/RestartBtn");
    // The second tap lands inside the first one's delay. The 2 s that follow are long enough for a
    // second restart to show up in flow if it were let through.
    Seconds(0.5f);
    Tap("UI_PauseMenu/RestartBtn");
    Seconds(2.0f);
    EXPECT_EQ(flow, (Strings{"Gaming Restart "}));
}

TEST_F(PauseMenu, TheOptionsTakeThePauseMenusPlaceUntilTheyClose) {
    UIBase* pause = Manager()->ShowUI("UI_PauseMenu");
    Tap("UI_PauseMenu/OptionBtn");
    Seconds(1.1f);
    EXPECT_TRUE(Manager()->IsShowing("UI_Option"));
    // The pause screen is hidden, not destroyed, so the pointer taken above stays good to the end
    // of the test.
    EXPECT_FALSE(pause->Owner()->ActiveSelf());
    Tap("UI_Option/BackBtn");
    Seconds(1.1f);
    EXPECT_TRUE(pause->Owner()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "still paused";
}

// Leaving the level while the options cover the menu (the gaming state
// closes and unloads every screen) must not carry the stopped time, the
// silenced sounds or the blur into the next level.
TEST_F(PauseMenu, UnloadedUnderTheOptionsItStillGivesEverythingBack) {
    Manager()->ShowUI("UI_PauseMenu");
    Tap("UI_PauseMenu/OptionBtn");
    Seconds(1.1f);
    // These two checks make sure the starting point is right: options on top and time stopped.
    // Without them the expectations below could pass with nothing having been restored.
    ASSERT_TRUE(Manager()->IsShowing("UI_Option"));
    ASSERT_EQ(engine::Time::TimeScale(), 0.f);
    // The pause menu is already inactive here while its effects are still in force, so unloading
    // has to undo them.
    Manager()->CloseAllUI(true, {});
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_PauseMenu"), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    // Just one "1 but music" entry: the sounds are given back once, not a second time on
    // destruction.
    EXPECT_EQ(sound.scales, (Strings{"0 but music", "1 but music"}));
    EXPECT_FALSE(blur->Enabled());
}

TEST_F(PauseMenu, DefeatBlursWithoutStoppingTimeAndOffersRestartOrQuit) {
    Manager()->ShowUI("UI_Lose");
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    Seconds(1.6f);
    EXPECT_NEAR(blur->BlurSize, 0.5f, 1e-3f);
    Tap("UI_Lose/QuitBtn");
    Seconds(1.1f);
    EXPECT_EQ(flow, (Strings{"Start"}));
    Manager()->CloseUI("UI_Lose", true);
    // No frame runs after CloseUI, so the blur must be off by the time that call returns.
    EXPECT_FALSE(blur->Enabled());
    EXPECT_EQ(channel.back(), "5:false");
}

}  // namespace
