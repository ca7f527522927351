/*
 * Checks the save store from typed values in memory to the file on disk and back. Setters and
 * tables change one table shared by the process; Save writes it as JSON, enciphered, in Base64 and
 * behind a byte order mark, and Load takes that form or plain JSON. Much of the code is about
 * failure: a missing or unreadable file leaves the store as it was, an undecodable one empties it
 * and is copied aside, and a single bad value costs only itself. Writing goes through a temporary
 * file, so a failed save leaves the old one in place. Since the table and the folder are global,
 * the fixture sets both for each test.
 */
#include "game/SaveDataHelper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildSettings.h"
#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"

namespace orvane::indiegame {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, so results can be compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the content is complete when a Load
// follows.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Each test gets its own folder and an empty store. The store is not reset in TearDown, only in
// SetUp.
class SaveDataHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("qr_save_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        SaveDataHelper::SetDataFolder(folder.string());
        SaveDataHelper::Cache() = SaveTable();
    }
    void TearDown() override {
        SaveDataHelper::SetDataFolder("");
        fs::remove_all(folder);
    }
    fs::path SaveFile() const { return folder / "system.config"; }
    // The store is emptied first because Load leaves it alone when there is no file; without that,
    // old values in memory could pass for loaded ones.
    void Reload() {
        SaveDataHelper::Cache() = SaveTable();
        SaveDataHelper::Load();
    }
    fs::path folder;
};

TEST_F(SaveDataHelperTest, TypedValuesSurviveASaveAndLoad) {
    SaveDataHelper::SetInt("CurrentLevel", 3);
    SaveDataHelper::SetBool("MusicOff", true);
    SaveDataHelper::SetBool("SoundOff", false);
    SaveDataHelper::SetFloat("Volume", 0.75f);
    SaveDataHelper::SetString("LastPlayLevel", "Level-2-3");
    // GetTable makes the table if the key is absent and returns a pointer into the store, so Set
    // changes what Save will write without a step to put it back.
    SaveDataHelper::GetTable("Level-2-3")->Set("ECL_7", 4);
    ASSERT_TRUE(SaveDataHelper::Save());
    Reload();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 3);
    EXPECT_TRUE(SaveDataHelper::GetBool("MusicOff", false));
    EXPECT_FALSE(SaveDataHelper::GetBool("SoundOff", true));
    EXPECT_EQ(SaveDataHelper::GetFloat("Volume", 0), 0.75f);
    EXPECT_EQ(SaveDataHelper::GetString("LastPlayLevel", ""), "Level-2-3");
    SaveTable* level = SaveDataHelper::GetTable("Level-2-3");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Find("ECL_7")->AsInt(), 4);
    // How each kind is stored.
    EXPECT_EQ(SaveDataHelper::Cache().Find("CurrentLevel")->AsString(), "3");
    // Integers and floats are kept as text, but a bool is kept as a number, 1 for true.
    EXPECT_EQ(SaveDataHelper::Cache().Find("MusicOff")->AsNumber(), 1);
    EXPECT_EQ(SaveDataHelper::Cache().Find("Volume")->AsString(), "0.75");
}

TEST_F(SaveDataHelperTest, GettersAnswerDefaultsForAbsentOrWrongKinds) {
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 1);
    EXPECT_EQ(SaveDataHelper::GetString("LastPlayLevel", ""), "");
    EXPECT_FALSE(SaveDataHelper::HasKey("Level-1-1"));
    // Asking for a table is not a pure read: the key is absent on the line before and present
    // afterwards, with an empty table.
    SaveTable* t = SaveDataHelper::GetTable("Level-1-1");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Empty());
    EXPECT_TRUE(SaveDataHelper::HasKey("Level-1-1"));
    SaveDataHelper::SetString("s", "x");
    // A key that holds another kind gives null and is not replaced, so callers must check the
    // pointer.
    EXPECT_EQ(SaveDataHelper::GetTable("s"), nullptr);
    engine::LogCapture log;
    SaveDataHelper::Cache().Set("hand", "three");
    // Text that is no integer, and a table where a number is wanted, both give the caller's
    // default.
    EXPECT_EQ(SaveDataHelper::GetInt("hand", 9), 9);
    EXPECT_EQ(SaveDataHelper::GetInt("Level-1-1", 2), 2);
    EXPECT_TRUE(log.Contains("warning: SaveData: the value of \"hand\" is not an integer"));
    SaveDataHelper::Cache().Set("comma", "1,5");
    // A decimal comma is read like a point.
    EXPECT_EQ(SaveDataHelper::GetFloat("comma", 0), 1.5f);
    SaveDataHelper::DeleteKey("s");
    SaveDataHelper::DeleteKey("");
    EXPECT_FALSE(SaveDataHelper::HasKey("s"));
}

// Takes the file apart with an independent tool, so a mistake made alike in writing and reading
// cannot hide.
TEST_F(SaveDataHelperTest, FileLayersMatchTheOpensslCommand) {
    SaveDataHelper::SetInt("CurrentLevel", 3);
    SaveDataHelper::SetString("Name", "caf\xc3\xa9");
    ASSERT_TRUE(SaveDataHelper::Save());
    std::string file = ReadFile(SaveFile());
    // The substr(3) further down would throw on a shorter file.
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    // The Base64 must be a single line, as the -A option in the command below expects.
    EXPECT_EQ(file.find('\n'), std::string::npos);
    // The checks on the mark and the line need no tool, so they run before the skip.
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl binary not installed";
    WriteFile(folder / "body.b64", file.substr(3));
    std::string keyHex;
    char buf[3];
    // A DES key is 8 bytes long, so only the first 8 are passed on.
    for (int i = 0; i < 8; ++i) {
        // Without the cast a byte of 0x80 or more could be sign-extended and print as "ffffff80",
        // which the 3-byte buffer would cut to "ff".
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(buildsettings::kSaveCipherKey[i]));
        keyHex += buf;
    }
    // OpenSSL keeps single DES in its legacy provider. Naming one provider stops the default one
    // from loading by itself, so both are named.
    std::string cmd = "openssl enc -d -des-cbc -provider legacy -provider default -K " + keyHex + " -iv " +
                      buildsettings::kSaveCipherIvHex + " -base64 -A -in '" + (folder / "body.b64").string() +
                      "' -out '" + (folder / "plain.json").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(ReadFile(folder / "plain.json"), R"({"CurrentLevel":"3", "Name":"caf\u00e9"})");
}

// A save edited by hand as plain JSON is accepted, and no .bad copy is made since nothing was
// damaged.
TEST_F(SaveDataHelperTest, PlainJsonFileLoadsWithOrWithoutBom) {
    for (std::string prefix : {"", "\xEF\xBB\xBF"}) {
        WriteFile(SaveFile(), prefix + R"({"CurrentChapter":"4", "MusicOff":1})");
        Reload();
        EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 4);
        EXPECT_TRUE(SaveDataHelper::GetBool("MusicOff", false));
    }
    EXPECT_FALSE(fs::exists(folder / "system.config.bad"));
}

TEST_F(SaveDataHelperTest, UndecodableSaveIsKeptAsBadAndPlayStartsEmpty) {
    SaveTable other;
    other.Set("k", "v");
    std::string good = SaveDataHelper::EncodeSaveText(other);
    // The encoded text starts with the 3-byte mark, so cutting at 3 and 5 swaps just the first two
    // Base64 characters and keeps the length. The last case gives its length because it contains a
    // zero byte, at which a C string would end.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),             // truncated
        good.substr(0, 3) + "zz" + good.substr(5),  // damaged Base64
        "\xEF\xBB\xBF" + SaveDataHelper::EncryptDES("{\"k\":1}", "otherkey"),  // wrong key
        "[1, 2]",                                    // JSON, not an object
        "",                                          // empty file
        std::string("\xff\xfe\x00\x01", 4),          // binary junk
    };
    for (const std::string& content : cases) {
        WriteFile(SaveFile(), content);
        // Puts something in the store so that the Empty() check below proves Load cleared it. Here
        // the file was read but made no sense, unlike a file that could not be read at all.
        SaveDataHelper::SetInt("Before", 1);
        engine::LogCapture log;
        SaveDataHelper::Load();
        EXPECT_TRUE(SaveDataHelper::Cache().Empty());
        EXPECT_TRUE(log.Contains("cannot be decoded")) << content;
        EXPECT_TRUE(log.Contains("a copy is kept as")) << content;
        // The copy holds the exact bytes of the current case, so each round replaces the copy from
        // the one before.
        EXPECT_EQ(ReadFile(folder / "system.config.bad"), content);
    }
}

// A save with one damaged value keeps the player's progress: the bad byte
// reads as U+FFFD, the number out of range is left out, the rest loads.
TEST_F(SaveDataHelperTest, ADamagedValueCostsOnlyThatValue) {
    struct Case {
        const char* name;
        std::string json;
        const char* logged;
        // The first case counts bytes of the JSON from 0: {"Name":"a takes 0 to 9, so the bad byte
        // is 10. A cut-off sequence gives one U+FFFD for each byte, hence two for E2 82. The
        // number -1e39 fits a double but not a float, whose limit is about 3.4e38, and a dropped
        // list item closes the gap, so [1, 1e400, 2] becomes [1, 2].
        const char* kept;  // the table as the game writes it after the load
    } cases[] = {
        {"invalid UTF-8 in a string", "{\"Name\":\"a\xFF\", \"CurrentChapter\":\"3\"}",
         "warning: SaveData: byte 10: not UTF-8, read as U+FFFD", R"({"Name":"a\ufffd", "CurrentChapter":"3"})"},
        {"invalid UTF-8 in a key", "{\"\xE2\x82\":1, \"CurrentChapter\":\"3\"}", "not UTF-8",
         R"({"\ufffd\ufffd":1, "CurrentChapter":"3"})"},
        {"a lone surrogate", R"({"Name":"\udfff", "CurrentChapter":"3"})", "a lone surrogate escape",
         R"({"Name":"\ufffd", "CurrentChapter":"3"})"},
        {"a number beyond double", R"({"Volume":1e400, "CurrentChapter":"3"})",
         "warning: SaveData: the value of \"Volume\" is out of range; it is left out", R"({"CurrentChapter":"3"})"},
        {"a number beyond single", R"({"Volume":-1e39, "CurrentChapter":"3"})", "\"Volume\" is out of range",
         R"({"CurrentChapter":"3"})"},
        {"out of range in a table", R"({"T":{"a":1, "b":1e400}, "CurrentChapter":"3"})", "\"T.b\" is out of range",
         R"({"T":{"a":1}, "CurrentChapter":"3"})"},
        {"out of range in a list", R"({"L":[1, 1e400, 2], "CurrentChapter":"3"})", "\"L[1]\" is out of range",
         R"({"L":[1, 2], "CurrentChapter":"3"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same damage must be mended and reported alike in an enciphered save and in a plain
        // one.
        for (bool encrypted : {true, false}) {
            WriteFile(SaveFile(), encrypted ? "\xEF\xBB\xBF" + SaveDataHelper::Compress(c.json) : c.json);
            engine::LogCapture log;
            Reload();
            EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 3);
            EXPECT_EQ(engine::WriteGameJson(SaveDataHelper::Cache()), c.kept);
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
            EXPECT_FALSE(log.Contains("cannot be decoded"));
            EXPECT_FALSE(fs::exists(folder / "system.config.bad"));
        }
    }
}

// Seven significant digits cannot name every large float: 1.0000004e28 is
// written "1E+28", which reads back as the float below it. The text
// the game writes settles after that one rewrite.
TEST_F(SaveDataHelperTest, AWrittenSaveSettlesAfterOneRewrite) {
    auto table = SaveDataHelper::DecodeSaveText(R"({"n":10000004032360000000400323323, "m":0.1, "s":"x"})");
    ASSERT_TRUE(table);
    auto once = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*table));
    ASSERT_TRUE(once);
    EXPECT_EQ(engine::WriteGameJson(*table), R"({"n":1E+28, "m":0.1, "s":"x"})");
    EXPECT_EQ(engine::WriteGameJson(*once), R"({"n":9.999999E+27, "m":0.1, "s":"x"})");
    auto twice = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*once));
    ASSERT_TRUE(twice);
    // From the first rewrite on, the text is a fixed point: 9.999999E+27 reads back as a float
    // that is written the same way again, so repeated saves do not drift.
    EXPECT_EQ(engine::WriteGameJson(*twice), engine::WriteGameJson(*once));
}

// No file is the normal state of a first start, so nothing is logged and values already set stay.
TEST_F(SaveDataHelperTest, MissingFileLeavesTheStoreAlone) {
    SaveDataHelper::SetInt("CurrentChapter", 2);
    engine::LogCapture log;
    SaveDataHelper::Load();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveDataHelperTest, UnreadableFileKeepsThePreviousStore) {
    // A folder fails to read for every user, while a file without read permission would still open
    // for root.
    fs::create_directories(SaveFile());  // a folder where the file should be
    SaveDataHelper::SetInt("CurrentChapter", 2);
    engine::LogCapture log;
    SaveDataHelper::Load();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 2);
    EXPECT_TRUE(log.Contains("error: LoadData Load Error."));
}

// A full disk while writing: RLIMIT_FSIZE makes the write fail with EFBIG,
// the same path as ENOSPC, and works for every user.
TEST_F(SaveDataHelperTest, FailedWriteKeepsTheOldFile) {
    SaveDataHelper::SetInt("CurrentLevel", 2);
    ASSERT_TRUE(SaveDataHelper::Save());
    const std::string before = ReadFile(SaveFile());

    // Two hundred values of 50 characters make the new save far larger than the 64-byte limit set
    // below.
    for (int i = 0; i < 200; ++i) SaveDataHelper::SetString("k" + std::to_string(i), std::string(50, 'x'));
    // By default SIGXFSZ ends the process. Ignoring it lets the write return an error that Save
    // can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    engine::LogCapture log;
    bool saved = SaveDataHelper::Save();
    // The limit covers each file this process writes, so it is lifted before the checks, which may
    // write output of their own.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Contains("error: SaveData Save Error:"));
    EXPECT_EQ(ReadFile(SaveFile()), before);
    // The half-written temporary file is removed as well, not just left unused.
    EXPECT_FALSE(fs::exists(folder / "system.config.tmp"));
    EXPECT_TRUE(SaveDataHelper::HasKey("k199"));  // the store in memory is unchanged
    Reload();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 2);
}

TEST_F(SaveDataHelperTest, SaveIntoAFolderThatCannotExistFails) {
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    WriteFile(folder / "plainfile", "x");
    SaveDataHelper::SetDataFolder((folder / "plainfile" / "sub").string());
    engine::LogCapture log;
    EXPECT_FALSE(SaveDataHelper::Save());
    EXPECT_TRUE(log.Contains("error: SaveData Save Error: cannot create the folder"));
}

// A lasting fault (a save replaced by a folder) is one error line, however
// often the app pauses; once it is gone, one line says the save is written
// again, and a new fault is logged afresh.
TEST_F(SaveDataHelperTest, ALastingFaultIsLoggedOnceUntilASaveWorksAgain) {
    fs::create_directories(SaveFile() / "inside");
    engine::LogCapture log;
    // Each call still returns false; only the log line is held back after the first.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(SaveDataHelper::Save());
    EXPECT_EQ(log.Count("error: SaveData Save Error: cannot replace"), 1);
    fs::remove_all(SaveFile());
    EXPECT_TRUE(SaveDataHelper::Save());
    // The second good save adds no line: the message marks the change from failing to working, not
    // each save.
    EXPECT_TRUE(SaveDataHelper::Save());
    EXPECT_EQ(log.Count("info: SaveData: saved again to"), 1);
    fs::remove(SaveFile());
    fs::create_directories(SaveFile());
    EXPECT_FALSE(SaveDataHelper::Save());
    // The capture spans the whole test, so 2 is the first fault plus this new one.
    EXPECT_EQ(log.Count("error: SaveData Save Error: cannot replace"), 2);
}

TEST_F(SaveDataHelperTest, StaleTempFileFromACrashIsIgnored) {
    SaveDataHelper::SetInt("CurrentLevel", 5);
    ASSERT_TRUE(SaveDataHelper::Save());
    // Stands for a save cut off before its temporary file replaced the real one. Load reads only
    // the real file, and the next Save uses up the leftover.
    WriteFile(folder / "system.config.tmp", "half-writ");
    Reload();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 5);
    ASSERT_TRUE(SaveDataHelper::Save());
    EXPECT_FALSE(fs::exists(folder / "system.config.tmp"));
}

TEST_F(SaveDataHelperTest, ClearDeletesTheFileAndTheStore) {
    SaveDataHelper::SetInt("CurrentChapter", 3);
    ASSERT_TRUE(SaveDataHelper::Save());
    // Both have to go: with the file left behind, the next Load would bring the old progress back.
    SaveDataHelper::Clear();
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentChapter", 1), 1);
    EXPECT_FALSE(fs::exists(SaveFile()));
}

// Neither direction throws or returns an error; a failure shows only as the input coming back
// unchanged. That is what lets a plain JSON save pass through the decoding.
TEST_F(SaveDataHelperTest, CipherFallsBackToTheInputText) {
    EXPECT_EQ(SaveDataHelper::EncryptDES("abc", "short"), "abc");
    EXPECT_EQ(SaveDataHelper::DecryptDES("{\"a\":1}", buildsettings::kSaveCipherKey), "{\"a\":1}");
    // Eight Base64 characters with two of padding make 4 bytes, which is not a whole 8-byte DES
    // block, so the text is returned as it came.
    EXPECT_EQ(SaveDataHelper::DecryptDES("QUJDRA==", buildsettings::kSaveCipherKey), "QUJDRA==");
    // Encryption uses the first 8 characters of a longer key, so "12345678" opens the result.
    // Decryption given the longer key hands back its input, so both sides must not assume the same
    // key rule.
    std::string enc = SaveDataHelper::EncryptDES("hello", "12345678extra");
    EXPECT_EQ(SaveDataHelper::DecryptDES(enc, "12345678"), "hello");
    EXPECT_EQ(SaveDataHelper::DecryptDES(enc, "12345678extra"), enc);
    EXPECT_EQ(SaveDataHelper::DeCompress(SaveDataHelper::Compress("{}")), "{}");
}

}  // namespace
}  // namespace orvane::indiegame
