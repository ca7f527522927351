// The player's settings file: defaults, what a damaged or out-of-range file
// gives, key bindings with their conflicts, and independence from the save
// store that a new game clears.
#include "game/PlayerSettings.h"
#include "game/SaveDataHelper.h"

#include "engine/core/Prefs.h"
#include "engine/resources/AppPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvane::indiegame {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty settings folder. PlayerSettings::Current() is shared by the whole
// process, so it is reset before and after each test to keep one test's choices out of the next.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folder.
        folder = fs::temp_directory_path() / ("qr_options_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The path is set before the reset, so that settings read from then on come from this
        // test's folder and not from the previous one.
        engine::AppPaths::Configure("content", folder.string());
        PlayerSettings::ResetForTests();
    }
    void TearDown() override {
        PlayerSettings::ResetForTests();
        fs::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a Load that follows.
    void Write(const std::string& text) { std::ofstream(folder / "options.json", std::ios::binary) << text; }
    fs::path folder;
};

TEST_F(PlayerSettingsTest, NoFileGivesTheDefaults) {
    const PlayerSettings& s = PlayerSettings::Current();
    EXPECT_EQ(s.language, "");
    EXPECT_FALSE(s.fullScreen);
    EXPECT_TRUE(s.vsync);
    EXPECT_EQ(s.frameCap, 60);
    EXPECT_FLOAT_EQ(s.musicVolume, 1.f);
    EXPECT_EQ(s.KeysOf("up"), (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(s.KeysOf("act"), (std::vector<std::string>{"Space", "Return"}));
    EXPECT_EQ(s.KeysOf("pause"), (std::vector<std::string>{"Escape"}));
    EXPECT_FALSE(fs::exists(folder / "options.json")) << "nothing is written until something changes";
}

TEST_F(PlayerSettingsTest, ChoicesSurviveASaveAndLoadAndANewGamesClear) {
    PlayerSettings& s = PlayerSettings::Current();
    s.language = "Jp";
    s.fullScreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.frameCap = 30;
    s.effectsVolume = 0.3f;
    s.toggleWalk = true;
    s.largeSubtitles = true;
    // This call has to come after the assignments above: they only change the object in memory,
    // and it is Rebind that puts them in the file.
    EXPECT_EQ(s.Rebind("act", "E"), "");  // saves
    // A new game empties the save store and the engine preferences.
    SaveDataHelper::SetDataFolder(folder.string());
    // The preferences and the save store are put in the same folder as options.json, so a Clear
    // that removed too much there would make the Load below lose the choices.
    engine::Prefs::Open((folder / "prefs.json").string());
    SaveDataHelper::Clear();
    // TearDown does not touch SaveDataHelper, so the folder set above is undone here.
    SaveDataHelper::SetDataFolder("");
    ASSERT_TRUE(PlayerSettings::Load());
    const PlayerSettings& r = PlayerSettings::Current();
    EXPECT_EQ(r.language, "Jp");
    EXPECT_TRUE(r.fullScreen);
    EXPECT_EQ(r.windowWidth, 1600);
    EXPECT_EQ(r.windowHeight, 900);
    EXPECT_EQ(r.frameCap, 30);
    EXPECT_NEAR(r.effectsVolume, 0.3f, 1e-6);
    EXPECT_TRUE(r.toggleWalk);
    EXPECT_TRUE(r.largeSubtitles);
    // Rebind replaces the first key of an action and keeps its alternate: Space gives way to E,
    // Return stays.
    EXPECT_EQ(r.KeysOf("act"), (std::vector<std::string>{"E", "Return"}));
}

TEST_F(PlayerSettingsTest, AKeyBelongsToOneActionOnly) {
    PlayerSettings& s = PlayerSettings::Current();
    // The cases share one settings object and run in order, so each sees the bindings left by
    // those before it.
    struct Case {
        const char* action;
        const char* key;
        const char* refusedBecause;  // "" when taken
    };
    // P shows the order at work. "pause" takes P first, so "act" is refused it with "pause" as the
    // reason; once "pause" is back on Escape, P is free and "act" gets it.
    const Case cases[] = {
        {"pause", "W", "up"},       {"act", "Up", "up"},     {"walk", "Space", "act"}, {"pause", "P", ""},
        {"up", "Up", ""},           // its own alternate: no change, no refusal
        {"act", "P", "pause"},      {"pause", "Escape", ""}, {"act", "P", ""},
    };
    // Rebind answers with the name of the action that holds the key, which lets the caller say
    // where the conflict is.
    for (const Case& c : cases) EXPECT_EQ(s.Rebind(c.action, c.key), c.refusedBecause) << c.action << " <- " << c.key;
    EXPECT_EQ(s.KeysOf("pause").front(), "Escape");
    EXPECT_EQ(s.KeysOf("act").front(), "P");
    // Asking for the alternate key Up did not move it to the front, so W is still first.
    EXPECT_EQ(s.KeysOf("up").front(), "W");
    EXPECT_EQ(s.ActionOfKey("P"), "act");
    s.ResetBindings();
    EXPECT_EQ(s.KeysOf("act").front(), "Space");
}

TEST_F(PlayerSettingsTest, DamagedOrStrangeFilesGiveSafeValues) {
    Write("{ not json");
    // Text that cannot be parsed makes Load fail, yet Current() stays usable with the defaults,
    // and the damaged text is kept under another name.
    EXPECT_FALSE(PlayerSettings::Load());
    EXPECT_TRUE(fs::exists(folder / "options.json.bad"));
    EXPECT_EQ(PlayerSettings::Current().frameCap, 60);

    // Out of range values are clamped; a key that another action has stays
    // the default; unknown languages and caps are dropped.
    Write(R"({"language":"Fr","frameCap":45,"musicVolume":7,"effectsVolume":-1,"deadZone":2,)"
          R"("windowWidth":5,"windowHeight":99999,"keys":{"act":"W","pause":"P","up":7}})");
    // Load succeeds here because the JSON itself is well formed; bad values are mended one by one
    // and do not fail the file.
    EXPECT_TRUE(PlayerSettings::Load());
    const PlayerSettings& s = PlayerSettings::Current();
    EXPECT_EQ(s.language, "");
    // A cap of 45 goes back to the default 60 and is not moved to the nearest allowed value.
    EXPECT_EQ(s.frameCap, 60);
    EXPECT_FLOAT_EQ(s.musicVolume, 1.f);
    EXPECT_FLOAT_EQ(s.effectsVolume, 0.f);
    // The dead zone has its own upper limit: 2 becomes 0.6, while a volume of 7 becomes 1.
    EXPECT_FLOAT_EQ(s.deadZone, 0.6f);
    EXPECT_EQ(s.windowWidth, 320);
    EXPECT_EQ(s.windowHeight, 16384);
    // The file asks for W, which "up" holds, so "act" keeps Space. "pause" may take P since no
    // action has it, and the 7 given for "up" is not a key name, so W stays.
    EXPECT_EQ(s.KeysOf("act").front(), "Space");
    EXPECT_EQ(s.KeysOf("pause").front(), "P");
    EXPECT_EQ(s.KeysOf("up").front(), "W");
}

}  // namespace
}  // namespace orvane::indiegame
