/*
 * Shows talk lines and checks how long they stay. The duration runs in scaled game time, so the
 * first test stops the clock for longer than the line lasts, and the second replaces a line
 * halfway through.
 */
#include "UiTestKit.h"

#include "ui/UI_Talk.h"

using namespace orvane::indiegame;

namespace {

class Talk : public ui_test::UiTest {
protected:
    Talk() {
        AddScreen("UI_Talk", "UI_Talk", R"("content":{"ref":"Text"})",
                  R"({"name":"Text","components":[{"type":"engine.Label","text":""}]})");
    }
};

TEST_F(Talk, ALineShowsItsTextAndGoesAfterItsDurationOfGameTime) {
    auto* t = Manager()->ShowUI<UI_Talk>(std::any(TalkData{"#Chapter", 3.f}));
    EXPECT_EQ(t->content->Text(), UI_Localization::GetLocalText("#Chapter"));
    engine::Time::SetTimeScale(0);
    // Four seconds outlast the line's three, yet none of them count while the scale is 0. The 2.9
    // s and 0.2 s below are the first that do.
    Seconds(4);
    EXPECT_TRUE(t->IsShowing()) << "game time stands still";
    engine::Time::SetTimeScale(1);
    Seconds(2.9f);
    EXPECT_TRUE(t->IsShowing());
    Seconds(0.2f);
    EXPECT_FALSE(t->IsShowing());
}

TEST_F(Talk, ANewLineRestartsTheWaitAndAMissingKeyShowsItself) {
    auto* t = Manager()->ShowUI<UI_Talk>(std::any(TalkData{"#Talk_Nowhere", 1.f}));
    Seconds(0.8f);
    // The parameter may be a TalkData or a shared pointer to one. By the next check 1.6 s have
    // passed, so a wait that had not restarted would have ended at 1 s.
    Manager()->ShowUI("UI_Talk", std::any(std::make_shared<TalkData>(TalkData{"#Talk_Nowhere", 1.f})));
    Seconds(0.8f);
    EXPECT_TRUE(t->IsShowing());
    EXPECT_EQ(t->content->Text(), "#Talk_Nowhere");
}

}  // namespace
