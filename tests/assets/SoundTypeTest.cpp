// The game's sound names turned into clip paths under "Audio/".
#include "assets/SoundType.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane::indiegame {
namespace {

using G = SoundType::SoundGender;

// A path is the kind, then a folder for the gender (none for None), then the clip. Some names are
// aliases: the effect "Win" becomes "troll_hitwall2_v2". The match is case-sensitive, so "win"
// passes through unchanged, and each kind has its own aliases, so "Win" as music stays "Win".
TEST(SoundTypeTest, EffectsAndMusicAreNamedByFolderGenderAndClip) {
    struct Case {
        bool music;
        const char* type;
        G gender;
        const char* path;
    } cases[] = {
        {false, "tuixiangzi", G::None, "effect/tuixiangzi"},
        {false, "Win", G::None, "effect/troll_hitwall2_v2"},
        {false, "Lose", G::Male, "effect/man/troll_hitwall2_v2"},
        {false, "caishui", G::Female, "effect/woman/caishui"},
        {false, "win", G::None, "effect/win"},
        {true, "UI", G::None, "music/zuriro_ui"},
        {true, "End", G::None, "music/Duvivo Zavuzoze Dazeda"},
        {true, "zuriro_chapter3", G::None, "music/zuriro_chapter3"},
        {true, "UI", G::Female, "music/woman/zuriro_ui"},
        {true, "Win", G::Male, "music/man/Win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.music ? SoundType::GetMusic(c.type, c.gender) : SoundType::GetEffect(c.type, c.gender), c.path);
    }
    EXPECT_EQ(SoundType::GetMusic(SoundType::MusicType::UI), "music/zuriro_ui") << "gender None by default";
}

TEST(SoundTypeTest, GetRandomReachesEveryNameAndNothingForNone) {
    // A fixed seed makes the 200 draws repeatable, and with three names that many fair draws
    // practically cannot miss one.
    engine::Random::InitState(7);
    const std::vector<std::string> names{"Drum-1", "Drum-2", "Horn-1"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string n = SoundType::GetRandom(names);
        ASSERT_TRUE(n == "Drum-1" || n == "Drum-2" || n == "Horn-1") << n;
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty list has nothing to index, so the result is an empty string.
    EXPECT_EQ(SoundType::GetRandom({}), "");
}

}  // namespace
}  // namespace orvane::indiegame
