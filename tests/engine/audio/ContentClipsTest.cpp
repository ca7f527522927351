// The clips the game names are in the content, decode, and sit on the
// right side of the game's 15-second music rule.
#include "engine/audio/AudioClip.h"
#include "engine/resources/AppPaths.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

// Loads the named music and effect clips from the content directory given by QR_CONTENT, and
// requires that each one decodes, that music runs longer than 15 seconds and that effects do not.
TEST(ContentClipsTest, MusicIsLongerThanFifteenSecondsAndEffectsAreNot) {
    const char* content = std::getenv("QR_CONTENT");
    ASSERT_NE(content, nullptr) << "tests run with QR_CONTENT set by ctest";
    AppPaths::Configure(content);
    testing_support::EngineHarness h;
    const char* music[] = {"zuriro_ui", "zuriro_chapter1", "zuriro_chapter2", "zuriro_chapter3",
                           "zuriro_chapter4", "zuriro_chapter5", "Duvivo Zavuzoze Dazeda"};
    const char* effects[] = {"tuixiangzi", "lagan", "qiangtixian", "qiangtikai", "caishiban", "anjian",
                             "rentibowen", "caishui", "fanweigongji", "troll_hitwall2_v2", "Drum-1", "Drum-2",
                             "Horn-1", "Horn-2", "Triangle-1", "Triangle-2", "Water-1", "Water-2"};
    for (const char* name : music) {
        auto clip = AudioClip::Load(std::string("Audio/music/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 15.f) << name;
        EXPECT_EQ(clip->name, name);
        // Load reads only the header, so asking for the samples is what shows that the body of the
        // file decodes.
        EXPECT_FALSE(clip->Samples().empty()) << name << " decodes";
    }
    for (const char* name : effects) {
        auto clip = AudioClip::Load(std::string("Audio/effect/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.f) << name;
        // The limit itself belongs to the effects: a clip of exactly 15 s passes here and would
        // fail as music.
        EXPECT_LE(clip->Length(), 15.f) << name;
        EXPECT_FALSE(clip->Samples().empty()) << name << " decodes";
    }
    // Checked last, so it covers every load and decode above.
    EXPECT_TRUE(h.log.Lines().empty());
}

}  // namespace
