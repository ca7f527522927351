// Every shipped level list laid out as editor items and written back: one
// pass normalises (fitted Default colliders, angles in 0..360), a second
// pass changes nothing, and no record is lost.
#include "support/EngineHarness.h"
#include "support/ShippedContent.h"

#include "GameTypes.h"
#include "editor/LevelRoundTrip.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace pellum::levelmaker;

// Runs each level's text through RoundTripText and compares its two passes with each other, then
// the first pass with the original record by record. Texts may differ from the shipped file, since
// the first pass normalises, but types, simple data, parameter counts and positions may not.
TEST(ShippedRoundTripTest, EveryLevelListIsStableAfterOnePass) {
    game_main::RegisterAllTypes();
    testing_support::EngineHarness h;
    engine::Resources resources;
    const fs::path scratch = fs::temp_directory_path() / ("qr-roundtrip-" + std::to_string(::getpid()));
    ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, scratch));
    const fs::path levels = fs::path(std::getenv("QR_CONTENT")) / "Resources";
    int seen = 0;
    for (const auto& e : fs::directory_iterator(levels)) {
        const std::string name = e.path().filename().string();
        // Other files in the folder are skipped; only names starting with "Level-" and ending in
        // .json are level lists.
        if (!name.starts_with("Level-") || e.path().extension() != ".json") continue;
        ++seen;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        RoundTripResult r = RoundTripText(text.str());
        EXPECT_TRUE(r.problems.empty()) << name << ": " << ::testing::PrintToString(r.problems);
        // Stops here for an unreadable list, as its passes would have nothing to compare.
        ASSERT_TRUE(r.readable) << name;
        EXPECT_EQ(r.firstPass, r.secondPass) << name;
        auto original = IDataCell::DeserializeList<InteractItem>(text.str());
        auto after = IDataCell::DeserializeList<InteractItem>(r.firstPass);
        // Sizes must match before the loop, which indexes both lists with one counter.
        ASSERT_EQ(after.size(), original.size()) << name;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]->type, original[i]->type) << name << " #" << i;
            EXPECT_EQ(after[i]->simpleData, original[i]->simpleData) << name << " #" << i;
            EXPECT_EQ(after[i]->parameters.size(), original[i]->parameters.size()) << name << " #" << i;
            EXPECT_NEAR(engine::Vector3::Distance(after[i]->position, original[i]->position), 0, 1e-3) << name;
        }
    }
    // Without this the test would pass on a folder where no level was found.
    EXPECT_GE(seen, 2);
    EXPECT_FALSE(h.log.Contains("error"));
    fs::remove_all(scratch);
}

}  // namespace
