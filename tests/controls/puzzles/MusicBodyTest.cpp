// Music bodies: anything touching one plays one of its two sounds and its
// animation and opens the closed eyes strictly within its range.
#include "PuzzleHarness.h"

#include "controls/puzzles/Eye_Control.h"
#include "controls/puzzles/MusicBody_Control.h"

#include "framework/Helper.h"
#include "game/GameSetting.h"

#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

// Eyes take 0.5 s to open here, so the tests' wait of 0.6 s is enough for an opening to finish.
// She starts ten units away and touches nothing until a test moves her.
class MusicBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSetting::Instance().eyeAnimTime = 0.5f;
        pb = h.Girl({0, 0, -10});
    }
    // Contact is noticed while frames run. A second touch counts only after she has been moved
    // away, since staying inside is not a new entry.
    void Touch(engine::Vector3 p) {
        pb->GetTransform()->SetPosition(p);
        h.RunFrames(3);
    }
    // The sounds asked for (the test content has no clips, so each one is
    // the audio manager's "audioclip is null" line), from line `from` on.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        const std::string mark = "audioclip is null :";
        const auto& lines = h.log.Lines();
        // Reading starts at `from`, so a test can leave out sounds asked for earlier by moving it
        // to the current end of the log.
        for (size_t i = from; i < lines.size(); ++i)
            if (auto at = lines[i].find(mark); at != std::string::npos) out.push_back(lines[i].substr(at + mark.size()));
        return out;
    }
    size_t from = 0;
    PuzzleHarness h;
    PlayerBehaviour* pb = nullptr;
};

// The range is 5. One eye is 4.9 away and opens; the other is exactly 5.0 away and stays closed,
// so the comparison has to be strict. The single "opens" trace confirms that no other eye was
// reached.
TEST_F(MusicBodyTest, ADrumOpensAClosedEyeJustInsideItsRangeAndNotOneOnIt) {
    auto* drum = h.Add<MusicBody_Gu_Control>(InteractItemType::MusicBody_Gu, {0, 0, 0}, "5");
    ASSERT_TRUE(drum);
    auto* near = h.Add<EyeClosed_Control>(InteractItemType::EyeClosed, {4.9f, 0, 0}, "0");
    auto* onEdge = h.Add<EyeClosed_Control>(InteractItemType::EyeClosed, {0, 0, -5}, "0");
    h.RunFrames(2);
    // Being built and running for two frames must not make a sound; only the touch may.
    EXPECT_TRUE(Sounds().empty()) << "nothing has touched it yet";
    Touch({0, 0, 0});
    h.Seconds(0.6f);
    EXPECT_TRUE(near->isOpened);
    EXPECT_FLOAT_EQ(near->Frame(), 7);
    EXPECT_FALSE(onEdge->isOpened) << "5.0 away is not below 5";
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(Sounds()[0] == "effect/Drum-1" || Sounds()[0] == "effect/Drum-2") << Sounds()[0];
    auto* anim = drum->GetComponentInChildren<engine::Animation>(true);
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->GetState(MusicBody_Control::kClip)) << "the template has the clip";
    EXPECT_EQ(h.Traced("opens").size(), 1u);
    EXPECT_EQ(h.Traced("opens")[0].detail, "MusicBody_Gu#? opens EyeClosed#?");
}

// Each round moves her in and out again, giving three separate entries. Three sounds in such quick
// succession show that no entry is swallowed while the clip from an earlier one may still be
// playing.
TEST_F(MusicBodyTest, EveryTouchSoundsAgainAndPlaysTheClip) {
    auto* drum = h.Add<MusicBody_Gu_Control>(InteractItemType::MusicBody_Gu, {0, 0, 0}, "1");
    auto* anim = drum->GetComponentInChildren<engine::Animation>(true);
    for (int i = 0; i < 3; ++i) {
        Touch({0, 0, 0});
        EXPECT_TRUE(anim->IsPlaying(MusicBody_Control::kClip));
        Touch({0, 0, -10});
    }
    EXPECT_EQ(Sounds().size(), 3u) << "no cool-down";
}

// PlaySound is called directly, so no touch is needed and the girl can stay away. The bodies are
// ten units apart, and each result is compared only with the two names of its own instrument.
TEST_F(MusicBodyTest, EachInstrumentPlaysOneOfItsOwnTwoSounds) {
    struct Case {
        InteractItemType type;
        const char* a;
        const char* b;
    };
    const Case cases[] = {{InteractItemType::MusicBody_Gu, "effect/Drum-1", "effect/Drum-2"},
                          {InteractItemType::MusicBody_SanJiaoTie, "effect/Triangle-1", "effect/Triangle-2"},
                          {InteractItemType::MusicBody_ShuiQin, "effect/Water-1", "effect/Water-2"},
                          {InteractItemType::MusicBody_YuanHao, "effect/Horn-1", "effect/Horn-2"}};
    float x = 0;
    for (const Case& c : cases) {
        x += 10;
        auto* body = h.Add<MusicBody_Control>(c.type, {x, 0, 0}, "2");
        ASSERT_TRUE(body);
        // Skips the sounds of the instruments before this one; without it the second round would
        // find two entries and fail the count.
        from = h.log.Lines().size();
        body->PlaySound();
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_TRUE(Sounds()[0] == c.a || Sounds()[0] == c.b) << Sounds()[0];
    }
}

// The pick has to depend on the seed alone, so two bodies given the same seed must agree with each
// other and with the first entry of a list shuffled by the same helper.
TEST_F(MusicBodyTest, TheSameWholeSecondPicksTheSameSoundAsTheSeededShuffle) {
    auto* a = h.Add<MusicBody_Control>(InteractItemType::MusicBody_SanJiaoTie, {10, 0, 0});
    auto* b = h.Add<MusicBody_Control>(InteractItemType::MusicBody_SanJiaoTie, {20, 0, 0});
    for (int seed : {0, 1, 7, 12345}) {
        std::vector<std::string> expect{"Triangle-1", "Triangle-2"};
        pellum::common::Helper::RandomList(expect, seed);
        // Both lists are put back in their starting order for every seed, because the result of a
        // shuffle depends on the order it starts from as well as on the seed.
        a->triangleList = {"Triangle-1", "Triangle-2"};
        b->triangleList = {"Triangle-1", "Triangle-2"};
        EXPECT_EQ(a->PickSound(seed), expect[0]) << seed;
        EXPECT_EQ(b->PickSound(seed), expect[0]) << seed;
    }
    // Both seeds of a pair pick both sounds somewhere in a few seconds.
    std::set<std::string> seen;
    // Collecting into a set drops repeats, so a size of 2 means both names came up within twenty
    // consecutive seeds.
    for (int seed = 0; seed < 20; ++seed) seen.insert(a->PickSound(seed));
    EXPECT_EQ(seen.size(), 2u);
}

// The "0" in the second data field switches off the model child, not the instrument: a touch still
// sounds and still reaches the eye 3 units away, within the range of 5.
TEST_F(MusicBodyTest, AHiddenInstrumentStillSoundsAndOpensEyes) {
    auto* drum = h.Add<MusicBody_Gu_Control>(InteractItemType::MusicBody_Gu, {0, 0, 0}, "5", "0");
    auto* eye = h.Add<EyeClosed_Control>(InteractItemType::EyeClosed, {3, 0, 0}, "0");
    EXPECT_FALSE(drum->isVisible);
    EXPECT_FALSE(drum->GetTransform()->GetChild(0)->Owner()->ActiveSelf()) << "the model is the first child";
    Touch({0, 0, 0});
    h.Seconds(0.6f);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(eye->isOpened);
}

// Text that cannot be read as a number leaves the range at 0. No distance is below 0, so even an
// eye one unit away stays closed, while the sound does not depend on the range.
TEST_F(MusicBodyTest, ARangeThatIsNotANumberOpensNothingAndSaysSo) {
    auto* drum = h.Add<MusicBody_Gu_Control>(InteractItemType::MusicBody_Gu, {0, 0, 0}, "far");
    auto* eye = h.Add<EyeClosed_Control>(InteractItemType::EyeClosed, {1, 0, 0}, "0");
    EXPECT_FLOAT_EQ(drum->effectRange, 0);
    EXPECT_TRUE(h.log.Contains("simpleData (the effect range) \"far\" is not a number"));
    drum->PlaySound();
    h.Seconds(0.6f);
    EXPECT_FALSE(eye->isOpened);
    EXPECT_EQ(Sounds().size(), 1u) << "it still sounds";
}

TEST(MusicBodyArt, AnInstrumentWithoutAnimationStillSounds) {
    PuzzleHarness h;
    h.AddTemplate("Interact/MusicBody_YuanHao", R"({"name":"MusicBody_YuanHao","children":[{"name":"Horn"}]})");
    h.Girl({0, 0, -10});
    auto* horn = h.Add<MusicBody_Control>(InteractItemType::MusicBody_YuanHao, {0, 0, 0}, "3");
    ASSERT_TRUE(horn);
    horn->PlaySound();
    // Either of the two horn sounds may be picked, so the counts are added: exactly one request in
    // total.
    EXPECT_EQ(h.log.Count("error: audioclip is null :effect/Horn-1") + h.log.Count("error: audioclip is null :effect/Horn-2"), 1);
}

}  // namespace

namespace {

using namespace pellum::levelmaker;

// Checks the real templates against what the controller relies on: hiding acts on child 0, so the
// model must come first.
TEST(MusicBodyArt, EachShippedInstrumentIsTheFirstChildAndCarriesTakeOne) {
    puzzles_test::PuzzleHarness h;
    h.Girl({0, 0, -10});
    float x = 0;
    for (InteractItemType t : {InteractItemType::MusicBody_Gu, InteractItemType::MusicBody_SanJiaoTie,
                               InteractItemType::MusicBody_ShuiQin, InteractItemType::MusicBody_YuanHao}) {
        auto* body = h.Add<MusicBody_Control>(t, {x += 10, 0, 0}, "1", "0");
        ASSERT_TRUE(body);
        ASSERT_GT(body->GetTransform()->ChildCount(), 0);
        engine::SceneObject* model = body->GetTransform()->GetChild(0)->Owner();
        EXPECT_FALSE(model->ActiveSelf()) << "simpleData2 \"0\" hides it";
        // Looks on the model itself and not below it, so an Animation placed deeper in the
        // template would fail here.
        auto* anim = model->GetComponent<engine::Animation>();
        ASSERT_TRUE(anim) << model->Name();
        EXPECT_TRUE(anim->GetState(MusicBody_Control::kClip)) << model->Name();
    }
}

}  // namespace
