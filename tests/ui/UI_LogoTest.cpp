/*
 * Shows two start-up cards from small inline templates and steps time past each moment where
 * something should change. The fixture registers both templates before a test body runs, so a test
 * only has to call ShowUI and let time pass. The text card is followed by its label's alpha, the
 * video card by its cover, its player and its texture. Both tests end when the manager no longer
 * returns the screen.
 */
#include "UiTestKit.h"

#include "ui/UI_Logo.h"

#include "engine/resources/AppPaths.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/UITweener.h"

using namespace orvane::indiegame;

namespace {

class Logos : public ui_test::UiTest {
protected:
    Logos() {
        AddScreen("UI_Logo_Warning", "UI_Logo_Warning", R"("logoLabel":{"ref":"Text"})",
                  R"({"name":"Text","components":[{"type":"engine.Label","text":"#Logo_Warning"},
                      {"type":"engine.UITweenAlpha","from":0,"to":1,"duration":1.5}]})");
        // The player sits on the same object as the screen component, which is why the video test
        // can fetch it with GetComponent on the card.
        h.AddTemplate("UI/UI_Logo_Sornet", R"({"name":"UI_Logo_Sornet","components":[{"type":"engine.Panel"},
            {"type":"orvane.indiegame.UI_Logo_Sornet","foreground":{"ref":"Cover"},"videoTexture":{"ref":"Video"}},
            {"type":"engine.VideoPlayer","url":"/Startup.mp4","playOnAwake":true}],
            "children":[{"name":"Video","components":[{"type":"engine.TextureWidget"}]},
                        {"name":"Cover","components":[{"type":"engine.Sprite","color":[0,0,0,1]}]}]})");
    }
};

TEST_F(Logos, ATextCardFadesInHoldsFadesOutAndUnloadsItself) {
    auto* card = Manager()->ShowUI<UI_Logo_Warning>();
    EXPECT_FLOAT_EQ(card->logoLabel->Alpha(), 0.f);
    Seconds(1.6f);
    EXPECT_NEAR(card->logoLabel->Alpha(), 1.f, 1e-3f);
    Seconds(2.f);  // 3.6 s: fading out since 3 s
    // A linear 1.5 s fade begun at 3 s would stand near 0.6 here, so 0.8 leaves some room.
    EXPECT_LT(card->logoLabel->Alpha(), 0.8f);
    EXPECT_TRUE(Manager()->IsShowing("UI_Logo_Warning"));
    Seconds(1.f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Logo_Warning"), nullptr) << "gone after about 4.5 s";
}

TEST_F(Logos, TheVideoCardDropsItsCoverWhenPlayingStartsAndLeavesAfterFourSeconds) {
    auto* card = Manager()->ShowUI<UI_Logo_Sornet>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->foreground->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(card->foreground->ActiveSelf());
    auto* player = card->GetComponent<engine::VideoPlayer>();
    EXPECT_EQ(player->url, engine::AppPaths::StreamingAssetsPath() + "/Startup.mp4");
    EXPECT_EQ(card->videoTexture->CurrentTexture(), player->texture);
    // 3.8 s and then 4.1 s, plus a few single frames, bracket the four-second life from both
    // sides.
    Seconds(3.8f);
    EXPECT_TRUE(Manager()->IsShowing("UI_Logo_Sornet"));
    Seconds(0.3f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Logo_Sornet"), nullptr);
}

}  // namespace
