/*
 * Checks the full-screen fade, whose direction comes as a bool inside std::any: false fades to
 * black, true clears from black. Either fade hides the screen by itself when it is done.
 */
#include "UiTestKit.h"

#include "ui/UI_BlackScreen.h"

#include "game/GameSetting.h"

using namespace orvane::indiegame;

namespace {

class BlackScreen : public ui_test::UiTest {
protected:
    BlackScreen() {
        // With 0.6 s for a fade, 0.3 s is the halfway point where alpha 0.5 is expected.
        GameSetting::Instance().blackScreenTime = 0.6f;
        AddScreen("UI_BlackScreen", "UI_BlackScreen", R"("bg":{"ref":"Bg"})",
                  R"({"name":"Bg","components":[{"type":"engine.TextureWidget","color":[0,0,0,1]}]})");
    }
};

TEST_F(BlackScreen, ToBlackEndsHiddenAfterTheBlackScreenTimeEvenWhilePaused) {
    auto* s = Manager()->ShowUI<UI_BlackScreen>(std::any(false));
    EXPECT_FLOAT_EQ(s->bg->Alpha(), 0.f);
    // The fade has to ignore the time scale, or it would stand still here.
    engine::Time::SetTimeScale(0);
    Seconds(0.3f);
    EXPECT_NEAR(s->bg->Alpha(), 0.5f, 0.05f);
    Seconds(0.4f);
    EXPECT_FALSE(s->IsShowing());
    EXPECT_NEAR(s->bg->Alpha(), 1.f, 1e-3f);
}

TEST_F(BlackScreen, FromBlackWaitsAQuarterSecondThenClears) {
    auto* s = Manager()->ShowUI<UI_BlackScreen>(std::any(true));
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(s->bg->Alpha(), 1.f);
    // 1.1 s in total, past the 0.25 s wait plus the 0.6 s fade.
    Seconds(0.9f);
    EXPECT_FALSE(s->IsShowing());
}

TEST_F(BlackScreen, AShowWithoutDirectionIsLoggedAndStaysPut) {
    // An any holding an int does not convert to bool, so 3 counts as no direction.
    Manager()->ShowUI("UI_BlackScreen", std::any(3));
    EXPECT_TRUE(h.log.Contains("error: UI_BlackScreen: shown without the fade direction (bool)"));
    Seconds(2);
    EXPECT_TRUE(Manager()->IsShowing("UI_BlackScreen"));
}

}  // namespace
