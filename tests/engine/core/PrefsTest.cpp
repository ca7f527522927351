/*
 * Runs the preference store through saving, reopening and meeting a damaged file, which must be
 * moved aside with a warning. The store is shared by the whole process, so the test closes it
 * before deleting its folder.
 */
#include "engine/core/Prefs.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

TEST(Prefs, SurviveAReopenAndADamagedFileIsSetAside) {
    auto dir = std::filesystem::temp_directory_path() / ("qr-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    Prefs::Open(path);
    Prefs::SetInt("QualityLevel", 2);
    Prefs::SetString("name", "Ada");
    Prefs::SetFloat("vol", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("QualityLevel"), 2);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    EXPECT_EQ(Prefs::GetFloat("vol"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1) << "a value of another type reads as the fallback";
    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the next Open.
    std::ofstream(path) << "{not json";
    Log::SetConsoleEnabled(false);
    LogCapture log;
    Prefs::Open(path);
    EXPECT_FALSE(Prefs::HasKey("QualityLevel"));
    EXPECT_TRUE(log.Contains("warning: Preferences file"));
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    Prefs::Close();
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir);
}
