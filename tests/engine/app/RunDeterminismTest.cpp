// Runs the probe game as a separate process, as CI runs the real one.
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

// Gives each test its own directory with a scripted input file and a way to launch the probe in
// it. The script covers keys, a touch drag, a tap and a pause, and ends with a quit on frame 60.
class Runs : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // files.
        dir = fs::temp_directory_path() / ("qr-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted run may exist and is emptied
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // any child process opens it.
        std::ofstream(dir / "in.replay") << "{\"frame\":5,\"event\":\"key\",\"name\":\"W\",\"down\":true}\n"
                                            "{\"frame\":9,\"event\":\"touch\",\"id\":0,\"phase\":\"down\",\"x\":100,\"y\":50}\n"
                                            "{\"frame\":10,\"event\":\"touch\",\"id\":0,\"phase\":\"move\",\"x\":120,\"y\":55}\n"
                                            "{\"frame\":12,\"event\":\"touch\",\"id\":0,\"phase\":\"up\",\"x\":120,\"y\":55}\n"
                                            "{\"frame\":20,\"event\":\"tap\",\"target\":\"UI_StartMenu/NewGameBtn\"}\n"
                                            "{\"frame\":30,\"event\":\"pause\"}\n{\"frame\":31,\"event\":\"resume\"}\n"
                                            "{\"frame\":45,\"event\":\"key\",\"name\":\"Space\",\"down\":true}\n"
                                            "{\"frame\":60,\"event\":\"quit\"}\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Needs QR_APP_PROBE to name the probe executable and QR_APP_CONTENT its content directory.
    // The result is 0 only when the process exits cleanly. Paths are quoted for the shell, and the
    // child's error output is dropped.
    int Run(const std::string& args) {
        std::string cmd = std::string("\"") + std::getenv("QR_APP_PROBE") + "\" --headless --content \"" +
                          std::getenv("QR_APP_CONTENT") + "\" --data-dir \"" + (dir / "data").string() + "\" " + args +
                          " 2>/dev/null";
        return std::system(cmd.c_str());
    }
    std::string P(const char* name) { return (dir / name).string(); }
    fs::path dir;
};

}  // namespace

TEST_F(Runs, TheSameReplayAndSeedGiveIdenticalTraces) {
    ASSERT_EQ(Run("--seed 7 --replay " + P("in.replay") + " --events " + P("a.jsonl")), 0);
    ASSERT_EQ(Run("--seed 7 --replay " + P("in.replay") + " --events " + P("b.jsonl")), 0);
    std::string a = Slurp(dir / "a.jsonl");
    // These searches make sure the input really reached the game; two empty traces would also be
    // identical.
    EXPECT_NE(a.find("\"detail\":\"key W\""), std::string::npos);
    EXPECT_NE(a.find("\"detail\":\"tap UI_StartMenu/NewGameBtn\""), std::string::npos);
    EXPECT_NE(a.find("\"detail\":\"paused\""), std::string::npos);
    EXPECT_NE(a.find("{\"frame\":60,"), std::string::npos) << "the quit ends the run at frame 60";
    // The quit frame itself is traced, but no frame after it.
    EXPECT_EQ(a.find("{\"frame\":61,"), std::string::npos);
    EXPECT_EQ(a, Slurp(dir / "b.jsonl"));
    // Only the seed changes here, so a difference in the trace must come from it and not from the
    // input.
    ASSERT_EQ(Run("--seed 8 --replay " + P("in.replay") + " --events " + P("c.jsonl")), 0);
    EXPECT_NE(a, Slurp(dir / "c.jsonl")) << "another seed moves the clock and the random draws";
}

TEST_F(Runs, ARecordedReplayPlaysBackToTheSameTrace) {
    // Replays and records in the same run. The recording then replaces the script, and equal
    // traces show that it lost no event and moved none to another frame.
    ASSERT_EQ(Run("--seed 3 --replay " + P("in.replay") + " --record " + P("rec.replay") + " --events " + P("a.jsonl")), 0);
    ASSERT_EQ(Run("--seed 3 --replay " + P("rec.replay") + " --events " + P("b.jsonl")), 0);
    EXPECT_EQ(Slurp(dir / "a.jsonl"), Slurp(dir / "b.jsonl"));
}

TEST_F(Runs, ARecordingEndsWithTheRunsLastFrame) {
    // A run without input: the recording holds only the closing quit, and
    // its replay lasts as long, last frame included.
    ASSERT_EQ(Run("--seed 4 --frames 900 --record " + P("idle.replay") + " --events " + P("a.jsonl")), 0);
    // Without this closing quit the file would be empty, and a replay would have nothing to tell
    // it how long the run lasted.
    EXPECT_EQ(Slurp(dir / "idle.replay"), "{\"frame\":900,\"event\":\"quit\"}\n");
    ASSERT_EQ(Run("--seed 4 --replay " + P("idle.replay") + " --events " + P("b.jsonl")), 0);
    std::string a = Slurp(dir / "a.jsonl");
    EXPECT_NE(a.find("{\"frame\":900,"), std::string::npos);
    EXPECT_EQ(a, Slurp(dir / "b.jsonl"));

    // A replay that ends one frame after its last event: the recording
    // carries that end as a quit; a recorded quit is not written twice.
    std::ofstream(dir / "short.replay") << "{\"frame\":5,\"event\":\"key\",\"name\":\"W\",\"down\":true}\n";
    ASSERT_EQ(Run("--seed 4 --replay " + P("short.replay") + " --record " + P("short-rec.replay") + " --events " +
                  P("c.jsonl")),
              0);
    // The only event is on frame 5, so the first run ends on frame 6. The recording must reproduce
    // that end instead of stopping early or running on.
    ASSERT_EQ(Run("--seed 4 --replay " + P("short-rec.replay") + " --events " + P("d.jsonl")), 0);
    EXPECT_EQ(Slurp(dir / "c.jsonl"), Slurp(dir / "d.jsonl"));
    ASSERT_EQ(Run("--seed 4 --replay " + P("in.replay") + " --record " + P("rec.replay")), 0);
    std::string rec = Slurp(dir / "rec.replay");
    // First and last position agree only if the word does not occur twice. The script already ends
    // with a quit, so the recorder must not append its own.
    EXPECT_EQ(rec.find("\"quit\""), rec.rfind("\"quit\"")) << rec;
}

TEST_F(Runs, FrameLimitEndsTheRunWithAQuitNotice) {
    ASSERT_EQ(Run("--frames 25 --events " + P("a.jsonl")), 0);
    std::string a = Slurp(dir / "a.jsonl");
    // 25 frames at 60 per second give 25 / 60 = 0.4167 seconds. The component must hear of the
    // quit within the last frame, not after it.
    EXPECT_NE(a.find("{\"frame\":25,\"time\":0.4167,\"kind\":\"probe\",\"detail\":\"quit\"}"), std::string::npos) << a;
}

TEST_F(Runs, MissingReplayFileFails) {
    // A missing file has to show in the exit status, or a CI run would pass without having played
    // any input.
    EXPECT_NE(Run("--replay " + P("nope.replay")), 0);
}
