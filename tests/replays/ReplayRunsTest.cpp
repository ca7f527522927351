// Plays every tests/replays/*.replay through the game binary, headless,
// from boot, and checks its event trace against the .expect file beside it
// (the format is in ExpectFile.h).
#include "ExpectFile.h"
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

using Event = testing_support::TraceEvent;
using testing_support::ReadTrace;

// Lists the replay files while gtest registers its tests. Without QR_REPLAYS the list is empty, so
// registration still works, and ReplayDeterminism then fails on the empty list.
std::vector<fs::path> Replays() {
    std::vector<fs::path> out;
    const char* dir = std::getenv("QR_REPLAYS");
    if (!dir) return out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".replay") out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the test order stable and makes front() the
    // same replay on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the game headless from boot with a replay; true when it exits 0.
bool RunGame(const fs::path& replay, const fs::path& dataDir, const fs::path& trace, int seed,
             const std::string& extra, const fs::path& output) {
    // Paths are quoted in case they hold spaces. extra goes in unquoted, so it can carry several
    // arguments and has to quote its own paths.
    std::string cmd = std::string("\"") + std::getenv("QR_GAME") + "\" --headless --seed " + std::to_string(seed) +
                      " --data-dir \"" + dataDir.string() + "\" --replay \"" + replay.string() + "\" --events \"" +
                      trace.string() + "\" " + extra + " > \"" + output.string() + "\" 2>&1";
    // system() gives a wait status, which is 0 only for a normal exit with code 0; a crash
    // therefore counts as a failure too.
    return std::system(cmd.c_str()) == 0;
}

class ReplayRun : public ::testing::TestWithParam<fs::path> {};

}  // namespace

TEST_P(ReplayRun, TraceMatchesItsExpectations) {
    const fs::path replay = GetParam();
    fs::path expect = replay;
    expect.replace_extension(".expect");
    ASSERT_TRUE(fs::exists(expect)) << "no " << expect;
    // The process id and the replay's name keep test processes running side by side out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() / ("qr-replay-" + std::to_string(::getpid()) + "-" + replay.stem().string());
    fs::remove_all(dir);
    fs::create_directories(dir);

    const testing_support::Expectations x = testing_support::ReadExpectations(expect);
    fs::path trace = dir / "trace.jsonl";
    // The earlier runs and the final one share dir/data, so each starts from the save the one
    // before it left. Their traces go to a separate file and are not checked. Only the args: of an
    // earlier run's .expect are used; after: lines in that file are not followed.
    for (const std::string& name : x.after) {
        // An earlier run takes the args: of its own .expect.
        const fs::path first = replay.parent_path() / name;
        ASSERT_TRUE(RunGame(first, dir / "data", dir / "first-trace.jsonl", 1, testing_support::ArgsOf(first),
                            dir / "out.txt"))
            << first << "\n" << Slurp(dir / "out.txt");
    }

    ASSERT_TRUE(RunGame(replay, dir / "data", trace, 1, x.args, dir / "out.txt")) << Slurp(dir / "out.txt");
    // The ASSERT inside this helper leaves only the helper, so the outcome is read from
    // HasFailure() below. dir also serves as scratch space for the decoded save.
    testing_support::CheckExpectations(x, ReadTrace(trace), dir / "data" / "system.config", dir);
    if (HasFailure()) std::cerr << "trace kept in " << trace << "\n";
    else fs::remove_all(dir);
}

TEST(ReplayDeterminism, TheSameReplayTwiceGivesIdenticalTraces) {
    auto replays = Replays();
    ASSERT_FALSE(replays.empty());
    fs::path dir = fs::temp_directory_path() / ("qr-replay-twice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        fs::path trace = dir / ("trace" + std::to_string(run) + ".jsonl");
        // Each run gets a fresh data folder, since a save left by the first would change how the
        // second starts.
        ASSERT_TRUE(RunGame(replays.front(), dir / ("data" + std::to_string(run)), trace, 5, "", "/dev/null"));
        traces[run] = Slurp(trace);
    }
    // Two empty traces would also be equal, so the size shows that something was really played.
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
    fs::remove_all(dir);
}

// A recording reproduces its run: 900 frames without input, recorded, then
// replayed, give the same trace. Then a run cut at the frame of the idle
// run's last event: its replay must play that frame too.
TEST(Recording, AnIdleRunPlaysBackToTheSameTrace) {
    fs::path dir = fs::temp_directory_path() / ("qr-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Records one run under the given name: the replay, its trace and its data folder all derive
    // from it. The seed is 3, and the playbacks below must use the same one.
    auto record = [&](long long frames, const std::string& name) {
        const std::string cmd = std::string("\"") + std::getenv("QR_GAME") + "\" --headless --seed 3 --frames " +
                                std::to_string(frames) + " --data-dir \"" + (dir / (name + "-rec")).string() +
                                "\" --record \"" + (dir / (name + ".replay")).string() + "\" --events \"" +
                                (dir / (name + "-rec.jsonl")).string() + "\" > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    };
    ASSERT_TRUE(record(900, "idle"));
    // No frame count is passed here, so the length of the playback has to come from the replay.
    ASSERT_TRUE(RunGame(dir / "idle.replay", dir / "idle-play", dir / "idle-play.jsonl", 3, "", "/dev/null"));
    const std::vector<Event> idle = ReadTrace(dir / "idle-rec.jsonl");
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(Slurp(dir / "idle-rec.jsonl"), Slurp(dir / "idle-play.jsonl"));

    // If the idle run's last event fell on frame 812, the second recording would run 812 frames
    // and its playback would have to show an event on frame 812. A playback that stopped one frame
    // early would lose it.
    const long long last = idle.back().frame;
    ASSERT_GT(last, 1);
    ASSERT_TRUE(record(last, "cut"));
    ASSERT_TRUE(RunGame(dir / "cut.replay", dir / "cut-play", dir / "cut-play.jsonl", 3, "", "/dev/null"));
    const std::vector<Event> cut = ReadTrace(dir / "cut-play.jsonl");
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.back().frame, last) << "the replay plays the recorded run's last frame";
    EXPECT_EQ(Slurp(dir / "cut-rec.jsonl"), Slurp(dir / "cut-play.jsonl"));
    if (!HasFailure()) fs::remove_all(dir);
}

// Damaged or missing content: each case spoils one thing in a copy of the
// content (or the save), then plays Level-1-1-quit-to-menu. The game logs
// the fault and plays on as far as the damage allows.
TEST(DamagedContentRun, TheGameLogsTheFaultAndPlaysOn) {
    // Goes two folders up from the replays, so tests/replays leads to the content folder beside
    // tests. A QR_REPLAYS ending in a slash would come out one folder too low.
    const fs::path source = fs::path(std::getenv("QR_REPLAYS")).parent_path().parent_path() / "content";
    ASSERT_TRUE(fs::exists(source / "Scenes" / "Boot.json")) << source;
    struct Case {
        const char* name;
        // Gets this case's own copies of the content and data folders, so it may change anything
        // in them.
        std::function<void(const fs::path& content, const fs::path& data)> spoil;
        // Matched as a substring of a log event's detail, whereas reached must equal an event's
        // whole line.
        const char* logged;  // part of a logged line
        const char* reached;  // "kind detail" that still happens
    };
    // Makes missing parent folders and replaces the whole file. Binary mode keeps bytes such as
    // 0xFF as given.
    auto write = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    // Replaces the first `from` in the file (which must hold it).
    auto replace = [&](const fs::path& p, const std::string& from, const std::string& to) {
        std::string text = Slurp(p);
        const size_t at = text.find(from);
        // Stops a case from running on undamaged content after the file's text has changed. The
        // ASSERT leaves only this lambda; the game still runs, but the test is marked as failed.
        ASSERT_NE(at, std::string::npos) << from << " not in " << p;
        write(p, text.replace(at, from.size(), to));
    };
    const Case cases[] = {
        {"damaged-language-file",
         [&](auto& c, auto&) { write(c / "Package/Localization/Chs/UI.xml", "<texts><text id=\"#Chapter\">"); },
         "error: Localization file error", "level.enter Level-1-1"},
        {"missing-logo-card", [](auto& c, auto&) { fs::remove(c / "Resources/UI/UI_Logo.json"); },
         "error: UI resource UI_Logo could not be loaded", "level.enter Level-1-1"},
        {"missing-chapter-music", [](auto& c, auto&) { fs::remove(c / "Resources/Audio/music/zuriro_chapter1.ogg"); },
         "error: audioclip is null :music/zuriro_chapter1", "player Stand"},
        {"missing-item-list", [](auto& c, auto&) { fs::remove(c / "Resources/Level-1-1.json"); },
         "error: Not Find StartPoint!", "widget.click UI_PauseMenu/QuitBtn"},
        {"damaged-settings", [&](auto& c, auto&) { write(c / "Resources/Config/GameSetting.json", "{\"playerRunSpeed\": "); },
         "error: GameSetting: \"Config/GameSetting\" is not a JSON object", "player Stand"},
        {"damaged-save", [&](auto&, auto& d) { write(d / "system.config", "not a save at all"); },
         "cannot be decoded", "player Stand"},
        // One bad byte or one number out of range costs only its own value.
        {"bad-byte-in-the-first-level-record",
         [&](auto& c, auto&) { replace(c / "Resources/Level-1-1.json", "\"Start\"", "\"St\xFF\xFE" "art\""); },
         "warning: DeserializeList: byte ", "player Stand"},
        {"number-out-of-range-in-a-level-record",
         [&](auto& c, auto&) {
             // 1e400 is far above the largest double, about 1.8e308. The bad record is put in
             // front of the list, so it is record 0 in the expected message and the level's own
             // records follow it.
             replace(c / "Resources/Level-1-1.json", "[{", "[{\"type\":\"Eye\", \"position\":{\"x\":1e400, \"y\":0, \"z\":0}}, {");
         },
         "error: DeserializeList: record 0 skipped: field \"position\": number out of range", "player Stand"},
        {"number-out-of-range-in-the-settings",
         [&](auto& c, auto&) { replace(c / "Resources/Config/GameSetting.json", "\"playerRunSpeed\": 3.6", "\"playerRunSpeed\": 1e400"); },
         "error: GameSetting: the value of \"playerRunSpeed\" is out of range", "player Stand"},
        {"damaged-values-in-the-save",
         [&](auto&, auto& d) {
             // Written as plain JSON with two faults, a byte that is not valid UTF-8 and a number
             // too large. Only the message about the number is looked for.
             write(d / "system.config", "{\"CurrentChapter\":\"1\", \"CurrentLevel\":\"2\", \"Name\":\"\xFF\", \"Volume\":1e400}");
         },
         "warning: SaveData: the value of \"Volume\" is out of range; it is left out", "player Stand"},
    };
    const fs::path replay = fs::path(std::getenv("QR_REPLAYS")) / "Level-1-1-quit-to-menu.replay";
    const fs::path dir = fs::temp_directory_path() / ("qr-damaged-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::future<bool>> runs;
    for (const Case& c : cases) {
        // Nothing is shared between cases, which is what lets the games run at the same time.
        const fs::path at = dir / c.name;
        fs::create_directories(at / "data");
        fs::copy(source, at / "content", fs::copy_options::recursive);
        // The damage must be complete before the game starts, so it is done here and not in the
        // task.
        c.spoil(at / "content", at / "data");
        // Captures by value: at belongs to this pass of the loop and may be gone before the task
        // reads it.
        runs.push_back(std::async(std::launch::async, [at, replay] {
            return RunGame(replay, at / "data", at / "trace.jsonl", 1, "--content \"" + (at / "content").string() + "\"",
                           at / "out.txt");
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // Futures were added in table order, so index i is the same case in both.
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path at = dir / c.name;
        // get() waits for the game to end, so the trace read below is complete. EXPECT lets the
        // remaining cases be checked after a failure.
        EXPECT_TRUE(runs[i].get()) << "the game did not exit cleanly\n" << Slurp(at / "out.txt");
        bool logged = false, reached = false;
        // Scans the whole trace for both marks; their order does not matter.
        for (const Event& e : ReadTrace(at / "trace.jsonl")) {
            logged |= e.kind == "log" && e.detail.find(c.logged) != std::string::npos;
            reached |= e.Line() == c.reached;
        }
        EXPECT_TRUE(logged) << "no log line with \"" << c.logged << "\"; trace in " << at;
        EXPECT_TRUE(reached) << "never reached " << c.reached << "; trace in " << at;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(All, ReplayRun, ::testing::ValuesIn(Replays()),
                         [](const auto& info) {
                             std::string n = info.param.stem().string();
                             // gtest takes only letters, digits and underscores here, so
                             // Level-1-1-quit-to-menu becomes Level_1_1_quit_to_menu. Names must
                             // stay unique, so two replays may not differ in punctuation alone.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
// With no replay files the suite has no instances, which gtest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayRun);
