/*
 * Taps the line buttons of a question screen, lets time pass and checks when the answer arrives.
 * The fixture shows the screen with a callback that records yes or no, runs frames and then looks
 * up one button. The tests read the recorded answers, the fill and alpha of the underline, and the
 * static flag LineButton::inWorking, which the line buttons share.
 */
#include "UiTestKit.h"

#include "ui/LineButton.h"

#include <functional>

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

// The new-game question: two line buttons whose answers are recorded.
class LineButtons : public ui_test::UiTest {
protected:
    LineButtons() {
        AddScreen("UI_Restart", "UI_Restart", "",
                  ButtonJson("RestartBtn", 60, true) + "," + ButtonJson("QuitBtn", -60, true));
        Manager()->ShowUI("UI_Restart", std::any(std::function<void(bool)>([this](bool v) {
                              answers.push_back(v ? "yes" : "no");
                          })));
        Frames();
        line = Manager()->GetUI("UI_Restart")->GetTransform()->Find("RestartBtn")->Owner()->GetComponent<LineButton>();
    }
    Strings answers;
    LineButton* line = nullptr;
};

TEST_F(LineButtons, TheActionRunsOnceTheUnderlineHasFilledAndFaded) {
    // The lookup in the fixture may give null, and a constructor cannot use ASSERT, so the check
    // stands here.
    ASSERT_NE(line, nullptr);
    Tap("UI_Restart/RestartBtn");
    Seconds(0.45f);
    EXPECT_TRUE(answers.empty());
    EXPECT_GT(line->lineSprite->FillAmount(), 0.7f) << "the line is drawing";
    Seconds(0.45f);
    EXPECT_TRUE(answers.empty()) << "the line is still fading";
    EXPECT_LT(line->lineSprite->Alpha(), 0.5f);
    // This makes 1.1 seconds since the tap; at 0.9 the answer was still held back.
    Seconds(0.2f);
    EXPECT_EQ(answers, (Strings{"yes"}));
    EXPECT_FALSE(LineButton::inWorking);
}

TEST_F(LineButtons, ItRunsOnRealTimeWhileTheGameIsPaused) {
    // At scale 0 no game time passes, so an animation on scaled time would never reach its answer.
    engine::Time::SetTimeScale(0);
    Tap("UI_Restart/RestartBtn");
    Seconds(1.2f);
    EXPECT_EQ(answers, (Strings{"yes"}));
}

TEST_F(LineButtons, TapsOnAnyLineButtonDuringTheAnimationAreLost) {
    Tap("UI_Restart/RestartBtn");
    Seconds(0.3f);
    Tap("UI_Restart/QuitBtn");
    Seconds(0.3f);
    Tap("UI_Restart/RestartBtn");
    // The later taps came at 0.3 and 0.6 seconds. The wait is long enough for a queued tap to show
    // up as a second answer.
    Seconds(1.0f);
    EXPECT_EQ(answers, (Strings{"yes"})) << "the second and third taps fell inside the first animation";
}

TEST_F(LineButtons, AnAlwaysDrawnLineActsAtOnceAndActivationClearsTheLock) {
    line->showLineAtStart = true;
    // Switching the button off and on makes it take up the changed showLineAtStart: the line is
    // full when true and empty when false.
    line->Owner()->SetActive(false);
    line->Owner()->SetActive(true);
    EXPECT_FLOAT_EQ(line->lineSprite->FillAmount(), 1.f);
    int runs = 0;
    // Set after the activation, which would have cleared it; the click must still run at once.
    LineButton::inWorking = true;  // another button is animating
    line->ClickButton([&] { ++runs; });
    EXPECT_EQ(runs, 1);

    line->showLineAtStart = false;
    line->Owner()->SetActive(false);
    line->Owner()->SetActive(true);
    EXPECT_FALSE(LineButton::inWorking) << "activating a line button clears the shared flag";
    EXPECT_FLOAT_EQ(line->lineSprite->FillAmount(), 0.f);
}

// The screen closes while the line draws (the game flow closing every
// screen for a level in the same frame): the answer is not given.
TEST_F(LineButtons, AButtonWhoseScreenClosedMidAnimationDoesNotAct) {
    Tap("UI_Restart/RestartBtn");
    Seconds(0.3f);
    Manager()->CloseUI("UI_Restart", false);
    Seconds(1.0f);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(LineButton::inWorking);
}

TEST_F(LineButtons, AButtonDestroyedMidAnimationDoesNotLockTheOthers) {
    Tap("UI_Restart/RestartBtn");
    Seconds(0.3f);
    // The flag is static and outlives the button, so if it stayed set, taps on the other line
    // buttons would be lost.
    engine::SceneObject::Destroy(line->Owner());
    Seconds(1.0f);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(LineButton::inWorking);
}

}  // namespace
