/*
 * Checks how GameSetting fills its fields from JSON: from text given to LoadFromText, from the
 * Config/GameSetting resource read by Load, and from the text built into the class. The
 * LoadFromText tests preset some fields, then look at what changed, what was returned and what was
 * logged. Load takes no path, so its tests first point AppPaths at a root folder whose Resources
 * folder is searched. That root outlives a test, so tests with a temporary folder point it
 * elsewhere before they delete the folder.
 */
#include "game/GameSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

namespace orvane::indiegame {
namespace {

TEST(GameSettingTest, KeysPresentOverwriteAndAbsentKeysStay) {
    GameSetting s;
    s.blackScreenTime = 0.7f;
    // The two raw literals join into one JSON object. The key that no field has must not fail the
    // load.
    ASSERT_TRUE(s.LoadFromText(R"({"playerRunSpeed": 3.5, "enemyColor2": {"r": 250, "g": 10, "b": 0, "a": 128},)"
                               R"( "unknownKey": 5})"));
    EXPECT_EQ(s.playerRunSpeed, 3.5f);
    EXPECT_EQ(s.enemyColor2, (engine::Color32{250, 10, 0, 128}));
    EXPECT_EQ(s.blackScreenTime, 0.7f);  // absent: earlier value kept
    EXPECT_EQ(s.enemyWalkSpeed, 0);      // never loaded: 0
    EXPECT_EQ(s.enemyColor1, (engine::Color32{0, 0, 0, 0}));
}

TEST(GameSettingTest, BadTextOrValuesAreLoggedAndLeaveFields) {
    GameSetting s;
    s.staffSpeed = 9;
    engine::LogCapture log;
    // An array parses as JSON but is not an object, and the next text breaks off in the middle.
    // Both give false and the same message, hence the count of 2.
    EXPECT_FALSE(s.LoadFromText("[1, 2]"));
    EXPECT_FALSE(s.LoadFromText("{\"staffSpeed\": "));
    EXPECT_EQ(log.Count("error: GameSetting: \"Config/GameSetting\" is not a JSON object"), 2);
    // A value of the wrong kind is not a failed load: the call returns true, staffSpeed stays at 9
    // and eyeAnimTime is still read.
    EXPECT_TRUE(s.LoadFromText(R"({"staffSpeed": "fast", "eyeAnimTime": 0.5})"));
    EXPECT_EQ(s.staffSpeed, 9);
    EXPECT_EQ(s.eyeAnimTime, 0.5f);
    EXPECT_TRUE(log.Contains("warning: Cannot read field 'staffSpeed' of orvane.indiegame.GameSetting"));
}

// One damaged value costs that field alone; every other setting loads.
TEST(GameSettingTest, AnOutOfRangeOrDamagedValueLeavesOnlyItsField) {
    // Every text pairs one damaged entry with a good eyeAnimTime. 1e400 and 1e999 exceed a double
    // (about 1.8e308), while -3.5e38 fits a double but exceeds a float (about 3.4e38). In the last
    // case the bad byte is number 7 counted from 0, after the brace, the quote and the five
    // letters of "staff"; the repaired key no longer matches staffSpeed, so that field is left
    // alone.
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"beyond double", R"({"staffSpeed": 1e400, "eyeAnimTime": 0.5})",
         "error: GameSetting: the value of \"staffSpeed\" is out of range; the field keeps its value"},
        {"beyond single", R"({"staffSpeed": -3.5e38, "eyeAnimTime": 0.5})", "\"staffSpeed\" is out of range"},
        {"inside a colour", R"({"enemyColor1": {"r": 1e999, "g": 1, "b": 1, "a": 1}, "eyeAnimTime": 0.5})",
         "\"enemyColor1\" is out of range"},
        {"a bad byte in a key", "{\"staff\xC0Speed\": 2, \"eyeAnimTime\": 0.5}",
         "warning: GameSetting: \"Config/GameSetting\" byte 7: not UTF-8, read as U+FFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSetting s;
        s.staffSpeed = 9;
        // Non-zero presets, so that a field reset to zero would show up as a change.
        s.enemyColor1 = {1, 2, 3, 4};
        engine::LogCapture log;
        EXPECT_TRUE(s.LoadFromText(c.text));
        EXPECT_EQ(s.staffSpeed, 9);
        EXPECT_EQ(s.enemyColor1, (engine::Color32{1, 2, 3, 4}));
        EXPECT_EQ(s.eyeAnimTime, 0.5f) << "the rest loads";
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST(GameSettingTest, ShippedSettingsGiveEveryFieldAValue) {
    const char* content = std::getenv("QR_CONTENT");
    ASSERT_TRUE(content);
    std::ifstream f(std::filesystem::path(content) / "Resources/Config/GameSetting.json");
    ASSERT_TRUE(f);
    std::stringstream text;
    text << f.rdbuf();
    auto parsed = engine::ParseJson(text.str());
    ASSERT_TRUE(parsed) << parsed.error;
    GameSetting::RegisterType();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeid(GameSetting));
    ASSERT_TRUE(type);
    // Adding a field changes this number and the 44 expected further down, which is 46 less the
    // two fields given there.
    EXPECT_EQ(type->fields.size(), 46u);
    // The two loops compare in both directions, so field names and JSON keys must be the same set.
    for (const auto& field : type->fields) EXPECT_TRUE(parsed.value->Find(field.name)) << field.name;
    for (const auto& [key, v] : parsed.value->AsObject()) EXPECT_TRUE(type->FindField(key)) << "unknown key " << key;

    engine::AppPaths::Configure(content);
    engine::LogCapture log;
    GameSetting s;
    s.Load();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_GT(s.playerRunSpeed, s.playerWalkSpeed);
    EXPECT_GT(s.blackScreenTime, 0);
    EXPECT_EQ(s.enemyColor4.a, 255);
}

// The built-in values are the shipped ones, field for field.
TEST(GameSettingTest, BuiltInValuesAreTheShippedOnes) {
    std::ifstream f(std::filesystem::path(std::getenv("QR_CONTENT")) / "Resources/Config/GameSetting.json");
    std::stringstream text;
    text << f.rdbuf();
    auto shipped = engine::ParseJson(text.str());
    auto builtIn = engine::ParseJson(GameSetting::BuiltInText());
    ASSERT_TRUE(shipped && builtIn) << builtIn.error;
    // Both are written out again before comparing, so whitespace in the shipped file does not
    // matter.
    EXPECT_EQ(engine::WriteJson(*builtIn.value), engine::WriteJson(*shipped.value));
}

// A settings resource that lacks fields: one warning names them, and they
// take the built-in values (she can still walk); the fields it has win.
TEST(GameSettingTest, FieldsTheResourceLacksTakeTheirBuiltInValues) {
    auto root = std::filesystem::temp_directory_path() / ("qr_settings_lack_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources/Config");
    // The unnamed stream closes at the end of this statement, so the file is complete before Load
    // reads it.
    std::ofstream(root / "Resources/Config/GameSetting.json") << R"({"playerRunSpeed": 5, "enemyEarRange": 9})";
    engine::AppPaths::Configure(root.string());
    engine::LogCapture log;
    GameSetting s;
    s.Load();
    EXPECT_EQ(log.Count("warning: GameSetting: \"Config/GameSetting\" lacks 44 fields (testParam, playerWalkSpeed,"), 1)
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(s.playerRunSpeed, 5.f);
    EXPECT_EQ(s.enemyEarRange, 9.f);
    EXPECT_FLOAT_EQ(s.playerWalkSpeed, 1.6f);
    EXPECT_EQ(s.enemyColor4.a, 255);
    EXPECT_GT(s.blackScreenTime, 0);
    engine::AppPaths::Configure(std::getenv("QR_CONTENT") ? std::getenv("QR_CONTENT") : "");
    std::filesystem::remove_all(root);
}

TEST(GameSettingTest, MissingResourceIsLogged) {
    auto root = std::filesystem::temp_directory_path() / ("qr_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources");
    engine::AppPaths::Configure(root.string());
    engine::LogCapture log;
    GameSetting s;
    s.Load();
    EXPECT_TRUE(log.Contains("error: GameSetting: the resource \"Config/GameSetting\" is missing"));
    engine::AppPaths::Configure(std::getenv("QR_CONTENT") ? std::getenv("QR_CONTENT") : "");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orvane::indiegame
