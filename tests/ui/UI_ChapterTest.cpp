/*
 * Covers the chapter title cards: which level brings one up, which colour it has, how it unfolds
 * and when it unloads itself. A test sets the current level through Enter, which calls
 * UI_Chapter::Show, and then fetches the card by its screen name. The save data remembers that a
 * card was shown, while the level name is a global that the fixture clears again when it is
 * destroyed.
 */
#include "UiTestKit.h"

#include "ui/UI_Chapter.h"

#include "game/RuntimeGlobalValue.h"

using namespace orvane::indiegame;
using Strings = std::vector<std::string>;

namespace {

class ChapterCard : public ui_test::UiTest {
protected:
    ChapterCard() {
        // Both colours share these fields and children, so a test can read either card through
        // UI_Chapter.
        const std::string fields =
            R"("title1":{"ref":"T1"},"title2":{"ref":"T2"},"line":{"ref":"Line"},"bg":{"ref":"Bg"},"panel":{"ref":""})";
        const std::string kids = R"({"name":"Bg","components":[{"type":"engine.TextureWidget"}]},
            {"name":"Line","components":[{"type":"engine.Sprite","spriteType":2}]},
            {"name":"T1","components":[{"type":"engine.Label","text":"Chapter"}]},
            {"name":"T2","components":[{"type":"engine.Label","text":"Name"}]})";
        AddScreen("UI_Chapter_Black", "UI_Chapter_Black", fields, kids);
        AddScreen("UI_Chapter_White", "UI_Chapter_White", fields, kids);
    }
    void Enter(const std::string& level) {
        RuntimeGlobalValue::CurrentLevelName = level;
        // Cleared before the show, so that an empty channel afterwards proves that no card came
        // up.
        channel.clear();
        UI_Chapter::Show();
        Frames();
    }
    ~ChapterCard() override { RuntimeGlobalValue::CurrentLevelName.clear(); }
};

TEST_F(ChapterCard, TheFirstLevelOfAChapterShowsItsCardOncePerSave) {
    Enter("Level-2-1");
    EXPECT_EQ(channel, (Strings{"-1:UI_Chapter_White"}));
    auto* card = dynamic_cast<UI_Chapter*>(Manager()->GetUI("UI_Chapter_White"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title1->Text(), UI_Localization::ChapterTitle(2));
    EXPECT_EQ(card->title2->Text(), UI_Localization::GetLocalText("#Exploring"));
    // The mark is stored as soon as the card shows, not when it closes, and its key holds both
    // chapter and level.
    EXPECT_TRUE(SaveDataHelper::GetBool("Chapter-2-1", false));

    Seconds(7.2f);
    Frames();
    EXPECT_EQ(Manager()->GetUI("UI_Chapter_White"), nullptr) << "the card closes and unloads itself after 7 s";

    Enter("Level-2-1");
    EXPECT_TRUE(channel.empty()) << "not again in this save";
    Enter("Level-3-2");
    EXPECT_TRUE(channel.empty()) << "only on a chapter's first level";
}

TEST_F(ChapterCard, TheCardUnfoldsInStepsOnGameTime) {
    Enter("Level-1-1");
    auto* card = dynamic_cast<UI_Chapter*>(Manager()->GetUI("UI_Chapter_Black"));
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->bg->Alpha(), 0.f, 0.05f) << "one frame in";
    EXPECT_FLOAT_EQ(card->title1->GetTransform()->LocalScale().y, 0.f);
    // The steps overlap little: by 0.75 s the background is opaque while the line is only half
    // filled, and by 1.6 s the second title has reached full height.
    Seconds(0.75f);
    EXPECT_NEAR(card->bg->Alpha(), 1.f, 1e-3f);
    EXPECT_NEAR(card->line->FillAmount(), 0.5f, 0.05f);
    Seconds(0.85f);
    EXPECT_NEAR(card->title2->GetTransform()->LocalScale().y, 1.f, 1e-3f);
    engine::Time::SetTimeScale(0);
    // Ten seconds would outlast the card's 7 s life if it did not run on scaled time.
    Seconds(10);
    EXPECT_NE(Manager()->GetUI("UI_Chapter_Black"), nullptr) << "the card waits while the game is paused";
    engine::Time::SetTimeScale(1);
    // Brings the game time to about 6.7 s, late enough for the fade-out and still short of the
    // unload at 7 s.
    Seconds(5.1f);
    EXPECT_LT(card->panel->Alpha(), 1.f) << "fading out";
}

TEST(ChapterCardChoice, ColourAndNameKeyByChapter) {
    // The colour does not simply alternate: chapters 4 and 5 are both white.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "UI_Chapter_Black", "#Nascent"}, {2, "UI_Chapter_White", "#Exploring"}, {3, "UI_Chapter_Black", "#Another"},
        {4, "UI_Chapter_White", "#Lament"},  {5, "UI_Chapter_White", "#They"},      {6, "UI_Chapter_Black", "#End"},
        {7, "UI_Chapter_White", ""},
    };
    for (auto [c, card, key] : cases) {
        EXPECT_EQ(UI_Chapter::CardFor(c), card) << c;
        EXPECT_EQ(UI_Chapter::ChapterNameKey(c), key) << c;
    }
}

}  // namespace
