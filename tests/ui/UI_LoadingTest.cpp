/*
 * Checks the breathing loading text, whose alpha falls from 1 to 0.2 in 0.8 s and rises again in
 * the next 0.8 s.
 */
#include "UiTestKit.h"

#include "ui/UI_Loading.h"

using namespace orvane::indiegame;

namespace {

class Loading : public ui_test::UiTest {
protected:
    Loading() {
        AddScreen("UI_Loading", "UI_Loading", R"("textLabel":{"ref":"Text"})",
                  R"({"name":"Text","components":[{"type":"engine.Label","text":"#Loading"}]})");
    }
};

TEST_F(Loading, TheLoadingTextBreathesUntilHidden) {
    auto* l = Manager()->ShowUI<UI_Loading>();
    Seconds(0.8f);
    EXPECT_NEAR(l->textLabel->Alpha(), 0.2f, 0.05f);
    Seconds(0.8f);
    EXPECT_NEAR(l->textLabel->Alpha(), 1.f, 0.05f);
    Manager()->CloseUI("UI_Loading", false);
    // A tween left alive would go on changing the label of a hidden screen.
    EXPECT_FALSE(l->curTween.IsActive());
}

TEST_F(Loading, EveryShowBreathesFromFullAgain) {
    auto* l = Manager()->ShowUI<UI_Loading>();
    // Hidden halfway down, so a show that merely resumed would not start at 1.
    Seconds(0.4f);
    Manager()->CloseUI("UI_Loading", false);
    Manager()->ShowUI("UI_Loading");
    EXPECT_FLOAT_EQ(l->textLabel->Alpha(), 1.f);
}

}  // namespace
