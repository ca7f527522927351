// The death routine: input back after 1.5 s of the time scale, then the lose
// screen and the failed level, or in Level-5-6 the black screen and the next
// level.
#include "CharactersHarness.h"

#include "characters/PlayerStates.h"
#include "ui/UI_BlackScreen.h"

#include "game/RuntimeGlobalValue_C.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;
using pellum::common::RuntimeGlobalValue_C;

namespace {

class PlayerDeathTest : public ::testing::Test {
protected:
    void Start(const std::string& level) {
        RuntimeGlobalValue::CurrentLevelName = level;
        h.AddTemplate("UI/UI_Lose", R"({"name":"UI_Lose","components":[{"type":"engine.Panel"},{"type":"orvane.indiegame.UI_Lose"}]})");
        h.AddStartPoint({0, 0, 0}, 0, "1");
        pb = h.CreatePlayer();
        h.RunFrames(2);
    }
    bool LoseShown() { return UIManager::Instance()->IsShowing("UI_Lose"); }

    characters_test::CharactersHarness h;
    PlayerBehaviour* pb = nullptr;
};

TEST_F(PlayerDeathTest, AFailedLevelShowsTheLoseScreenOneAndAHalfSecondsAfterDeath) {
    Start("Level-2-3");
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(1);  // the action's frame
    ASSERT_EQ(pb->FSM->CurrentStateId(), PlayerState::Dead);
    h.Seconds(1.4f);
    EXPECT_TRUE(RuntimeGlobalValue_C::isInputDisable);
    EXPECT_FALSE(LoseShown());
    h.Seconds(0.15f);
    EXPECT_FALSE(RuntimeGlobalValue_C::isInputDisable);
    EXPECT_TRUE(LoseShown());
    EXPECT_EQ(h.trace.back(), "level.fail Level-2-3");
}

TEST_F(PlayerDeathTest, ReleasingTheJoystickDoesNotStandHerUpAgain) {
    Start("Level-2-3");
    pb->OnJoystickMove({0, 1});
    h.RunFrames(1);
    ASSERT_EQ(pb->FSM->CurrentStateId(), PlayerState::Move);
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(1);
    pb->OnJoystickMoveEnd();  // what closing UI_Main does to a held thumb
    h.RunFrames(1);
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Dead);
    h.Seconds(1.6f);
    EXPECT_TRUE(LoseShown());
}

TEST_F(PlayerDeathTest, TheWaitFollowsTheTimeScaleAtTheMomentOfDeath) {
    Start("Level-2-3");
    engine::Time::SetTimeScale(2);
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(1);
    // 1.5 x 2 = 3 game seconds, which pass in 1.5 s at scale 2.
    h.Seconds(1.4f);
    EXPECT_FALSE(LoseShown());
    h.Seconds(0.15f);
    EXPECT_TRUE(LoseShown());
}

TEST_F(PlayerDeathTest, ALevelNamedLikeTheScriptedOneButLongerStillFails) {
    Start("Level-5-60");
    pb->SwicthTo(PlayerState::Dead);
    h.Seconds(1.6f);
    EXPECT_TRUE(LoseShown());
    EXPECT_EQ(h.trace.back(), "level.fail Level-5-60");
}

// Two enemies may catch her in the same frame, or a second one a little
// later: she dies once, with one death routine, one failed level and one
// lose screen. The parameter is the number of frames between the catches.
class SecondCatchTest : public PlayerDeathTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondCatchTest, IsIgnoredWhileSheDiesOrIsDead) {
    Start("Level-2-3");
    int loseShows = 0;
    const int id = engine::EventTrace::AddListener([&](std::string_view kind, std::string_view detail) {
        if (kind == "screen.show" && detail == "UI_Lose") ++loseShows;
    });
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(GetParam());
    pb->SwicthTo(PlayerState::Dead, std::any(P_DeadState::DeadType::Freeze));
    h.Seconds(3);
    engine::EventTrace::RemoveListener(id);
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Dead);
    EXPECT_EQ(std::count(h.trace.begin(), h.trace.end(), "player Dead"), 1);
    EXPECT_EQ(std::count(h.trace.begin(), h.trace.end(), "level.fail Level-2-3"), 1);
    EXPECT_EQ(loseShows, 1);
    EXPECT_EQ(h.log.Count("CrossAnimation:Dead"), 1) << "the death clip starts once and is not re-entered";
    EXPECT_FALSE(RuntimeGlobalValue_C::isInputDisable);
}

INSTANTIATE_TEST_SUITE_P(FramesBetween, SecondCatchTest, ::testing::Values(0, 1, 30));

TEST_F(PlayerDeathTest, TheScriptedDeathFadesToBlackAndNeverFails) {
    Start("Level-5-6");
    h.AddTemplate("UI/UI_BlackScreen",
                  R"({"name":"UI_BlackScreen","components":[{"type":"engine.Panel"},)"
                  R"({"type":"orvane.indiegame.UI_BlackScreen","bg":{"ref":"Bg"}}],)"
                  R"("children":[{"name":"Bg","components":[{"type":"engine.TextureWidget","width":100,"height":100}]}]})");
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(1);
    h.Seconds(1.5f + 2.9f);
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_BlackScreen"));
    h.Seconds(0.2f);
    ASSERT_TRUE(UIManager::Instance()->IsShowing("UI_BlackScreen"));
    // It fades to black (from clear), not from black.
    auto* black = dynamic_cast<UI_BlackScreen*>(UIManager::Instance()->GetUI("UI_BlackScreen"));
    ASSERT_TRUE(black && black->bg);
    const float early = black->bg->Alpha();
    h.Seconds(0.5f);
    EXPECT_LT(early, 0.5f);
    EXPECT_GT(black->bg->Alpha(), early) << "the black grows";
    h.Seconds(1.2f);  // blackScreenTime: the next level is asked for (no game flow here)
    EXPECT_FALSE(LoseShown());
    for (const std::string& t : h.trace) EXPECT_EQ(t.rfind("level.fail", 0), std::string::npos) << t;
    EXPECT_FALSE(RuntimeGlobalValue_C::isInputDisable);
}

}  // namespace
