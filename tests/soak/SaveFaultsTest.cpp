// The save file under machine faults, through the game binary: a full disk,
// a read-only data folder, a data folder that is a file, a save replaced by
// a folder, and SIGKILL in the middle of a stream of saves. Each run must
// end normally with one clear log line, and the save left behind must
// decode to the old or the new state, never to neither.
//
// The stream: the start menu's options, the music switch tapped, the app
// paused (which writes the save) and resumed, every 6 frames; the save
// holds {"MusicOff":0} or {"MusicOff":1}.
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

std::string Game() { return std::getenv("QR_GAME"); }
std::string SaveTool() { return std::getenv("QR_SAVETOOL"); }

int Sh(const std::string& cmd) {
    const int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

std::string Q(const fs::path& p) { return "\"" + p.string() + "\""; }

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qr-savefaults-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
        WriteStream(dir / "saves.replay", 400);
        WriteStream(dir / "short.replay", 5);
    }
    void TearDown() override {
        Sh("umount " + Q(data) + " 2>/dev/null");
        std::error_code ec;
        fs::permissions(dir, fs::perms::all, ec);
        fs::remove_all(dir, ec);
    }

    static void WriteStream(const fs::path& path, int saves) {
        std::ofstream out(path);
        for (int f : {30, 60, 90})
            out << "{\"frame\":" << f << ",\"event\":\"key\",\"name\":\"Space\",\"down\":true}\n"
                << "{\"frame\":" << f + 1 << ",\"event\":\"key\",\"name\":\"Space\",\"down\":false}\n";
        out << "{\"frame\":140,\"event\":\"tap\",\"target\":\"UI_StartMenu/TouchBtn\"}\n"
            << "{\"frame\":240,\"event\":\"tap\",\"target\":\"UI_StartMenu/OptionBtn\"}\n";
        for (int i = 0, f = 320; i < saves; ++i, f += 6)
            out << "{\"frame\":" << f << ",\"event\":\"tap\",\"target\":\"UI_Option/MusicBtn\"}\n"
                << "{\"frame\":" << f + 3 << ",\"event\":\"pause\"}\n"
                << "{\"frame\":" << f + 4 << ",\"event\":\"resume\"}\n";
    }

    // A save holding {"MusicOff":value}.
    void SeedSave(int value) {
        fs::create_directories(data);
        ASSERT_EQ(Sh("echo '{\"MusicOff\":" + std::to_string(value) + "}' | " + Q(SaveTool()) + " encode " +
                     Q(data / "system.config")),
                  0);
    }

    std::string Decode() {
        const fs::path out = dir / "decoded.json";
        if (Sh(Q(SaveTool()) + " decode " + Q(data / "system.config") + " > " + Q(out) + " 2>&1") != 0)
            return "undecodable: " + Slurp(out);
        std::string text = Slurp(out);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    // The game on `replay` with `dataDir`; `wrap` is put before the
    // command (a ulimit, a mount namespace). Output goes through a pipe, so
    // a file-size limit on the game does not cut its log.
    int Play(const std::string& replay, std::string& log, const std::string& wrap = "",
             const fs::path& dataDir = {}) {
        const fs::path out = dir / "out.txt";
        const std::string game = Q(Game()) + " --headless --seed 1 --data-dir " + Q(dataDir.empty() ? data : dataDir) +
                                 " --replay " + Q(dir / replay);
        const fs::path script = dir / "play.sh";
        std::ofstream(script) << "(" << wrap << " exec " << game << ") 2>&1 | cat > " << Q(out)
                              << "\nexit ${PIPESTATUS[0]}\n";
        const int status = Sh("bash " + Q(script));
        log = Slurp(out);
        return status;
    }

    fs::path dir, data;
};

TEST_F(SaveFaults, AFullDiskKeepsTheOldSaveWithOneErrorLine) {
    SeedSave(1);
    std::string log;
    // No byte may be written to any file: what a full disk answers.
    EXPECT_EQ(Play("short.replay", log, "trap '' XFSZ; ulimit -f 0;"), 0) << log;
    EXPECT_EQ(Count(log, "SaveData Save Error: cannot write"), 1u) << log;
    EXPECT_EQ(Decode(), "{\"MusicOff\":1}");
    EXPECT_FALSE(fs::exists(data / "system.config.tmp"));
    // Room again: the next run saves.
    EXPECT_EQ(Play("short.replay", log), 0) << log;
    EXPECT_EQ(Count(log, "SaveData Save Error"), 0u) << log;
    EXPECT_EQ(Decode(), "{\"MusicOff\":0}");
}

TEST_F(SaveFaults, AReadOnlyDataFolderKeepsTheOldSaveWithOneErrorLine) {
    SeedSave(1);
    // Root writes through permission bits: a read-only bind mount in a
    // mount namespace of its own.
    if (Sh("unshare -m sh -c " + std::string("'mount --bind ") + Q(data) + " " + Q(data) +
           " && mount -o remount,bind,ro " + Q(data) + " " + Q(data) + "' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace here";
    std::string log;
    const std::string wrap = "unshare -m bash -c 'mount --bind " + Q(data) + " " + Q(data) +
                             " && mount -o remount,bind,ro " + Q(data) + " " + Q(data) + " && exec \"$@\"' _ ";
    const fs::path out = dir / "out.txt";
    const int status = Sh(wrap + Q(Game()) + " --headless --seed 1 --data-dir " + Q(data) + " --replay " +
                          Q(dir / "short.replay") + " > " + Q(out) + " 2>&1");
    log = Slurp(out);
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(Count(log, "SaveData Save Error: cannot create"), 1u) << log;
    EXPECT_NE(log.find("Read-only file system"), std::string::npos) << log;
    EXPECT_EQ(Decode(), "{\"MusicOff\":1}");
}

TEST_F(SaveFaults, ADataFolderThatIsAFileIsLeftAloneWithOneErrorLine) {
    std::ofstream(dir / "notafolder") << "mine";
    std::string log;
    EXPECT_EQ(Play("short.replay", log, "", dir / "notafolder"), 0) << log;
    EXPECT_EQ(Count(log, "SaveData Save Error: cannot create the folder"), 1u) << log;
    EXPECT_EQ(Slurp(dir / "notafolder"), "mine");
}

TEST_F(SaveFaults, ASaveReplacedByAFolderIsLeftAloneAndPlayGoesOn) {
    fs::create_directories(data / "system.config" / "inside");
    std::string log;
    EXPECT_EQ(Play("short.replay", log), 0) << log;
    EXPECT_EQ(Count(log, "LoadData Load Error."), 1u) << log;
    EXPECT_EQ(Count(log, "SaveData Save Error: cannot replace"), 1u) << log;
    EXPECT_TRUE(fs::is_directory(data / "system.config" / "inside"));
    EXPECT_NE(log.find("UI resource UI_Option is loaded"), std::string::npos) << "the options never came up\n" << log;
}

TEST_F(SaveFaults, AKillDuringAStreamOfSavesLeavesTheOldOrTheNewSave) {
    const int trials = std::getenv("QR_KILL_TRIALS") ? std::atoi(std::getenv("QR_KILL_TRIALS")) : 12;
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    int tornTemps = 0;  // kills that caught a temporary file being written
    for (int t = 0; t < trials; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t));
        fs::remove_all(data);
        SeedSave(1);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            const std::string d = data.string(), r = (dir / "saves.replay").string();
            ::execl(Game().c_str(), "game", "--headless", "--seed", "1", "--data-dir", d.c_str(), "--replay", r.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for the stream to begin (the first save replaces the file),
        // then kill at a random moment of it.
        const fs::path save = data / "system.config";
        std::error_code ec;
        const auto seeded = fs::last_write_time(save, ec);
        for (int i = 0; i < 6000 && fs::last_write_time(save, ec) == seeded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500000)(rng)));
        ::kill(pid, SIGKILL);
        int st = 0;
        ::waitpid(pid, &st, 0);
        const std::string left = Decode();
        EXPECT_TRUE(left == "{\"MusicOff\":0}" || left == "{\"MusicOff\":1}") << left;
        if (fs::exists(data / "system.config.tmp")) ++tornTemps;
        // The game starts and plays on from whatever was left.
        std::string log;
        EXPECT_EQ(Play("short.replay", log), 0) << log;
        EXPECT_EQ(log.find("cannot be decoded"), std::string::npos) << log;
        EXPECT_EQ(log.find("SaveData Save Error"), std::string::npos) << log;
    }
    std::printf("%d kill trials, %d left a half-written temporary file beside the save\n", trials, tornTemps);
}

}  // namespace
