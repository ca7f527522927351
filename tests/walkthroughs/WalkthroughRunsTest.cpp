// Plays every tests/walkthroughs/*.walk through the game binary, headless,
// in the walkthrough's own folder, and checks the run's exit status and
// event trace against the .expect file beside it (format in ExpectFile.h;
// "status: N" for a walkthrough that must fail).
#include "ExpectFile.h"
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

// Gives an empty list when QR_WALKTHROUGHS is not set. Sorted because a directory iterator has no
// specified order, and the tests should run in the same order each time.
std::vector<fs::path> Walkthroughs() {
    std::vector<fs::path> out;
    const char* dir = std::getenv("QR_WALKTHROUGHS");
    if (!dir) return out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".walk") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the game headless on a walkthrough (or a replay) from its folder;
// the process's exit status.
int RunGame(const fs::path& script, const fs::path& dataDir, const fs::path& trace, const std::string& extra,
            const fs::path& output) {
    const char* how = script.extension() == ".replay" ? " --replay \"" : " --walkthrough \"";
    // QR_GAME must hold the game's path. The cd affects only the shell that std::system starts, so
    // the test's own folder stays as it is.
    std::string cmd = "cd \"" + script.parent_path().string() + "\" && \"" + std::getenv("QR_GAME") +
                      "\" --headless --seed 1 --data-dir \"" + dataDir.string() + "\"" + how + script.string() +
                      "\" --events \"" + trace.string() + "\" " + extra + " > \"" + output.string() + "\" 2>&1";
    // The result is a wait status and has to be unpacked. A shell that did not exit normally gives
    // -1, which no real exit status equals.
    const int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

class WalkthroughRun : public ::testing::TestWithParam<fs::path> {};

}  // namespace

TEST_P(WalkthroughRun, StatusAndTraceMatchTheExpectations) {
    const fs::path walk = GetParam();
    fs::path expect = walk;
    expect.replace_extension(".expect");
    ASSERT_TRUE(fs::exists(expect)) << "no " << expect;
    // The process id and the walkthrough's name keep runs going on at the same time out of each
    // other's folders.
    const fs::path dir = fs::temp_directory_path() / ("qr-walk-" + std::to_string(::getpid()) + "-" + walk.stem().string());
    fs::remove_all(dir);
    fs::create_directories(dir);

    const testing_support::Expectations x = testing_support::ReadExpectations(expect);
    // The runs this walkthrough builds on come first and share its data folder, so what they save
    // is there for the main run. They write a separate trace, which is not checked.
    for (const std::string& name : x.after) {
        const fs::path first = walk.parent_path() / name;
        ASSERT_EQ(RunGame(first, dir / "data", dir / "first-trace.jsonl", testing_support::ArgsOf(first), dir / "out.txt"), 0)
            << first << "\n" << Slurp(dir / "out.txt");
    }

    const fs::path trace = dir / "trace.jsonl";
    EXPECT_EQ(RunGame(walk, dir / "data", trace, x.args, dir / "out.txt"), x.status) << Slurp(dir / "out.txt");
    testing_support::CheckExpectations(x, testing_support::ReadTrace(trace), dir / "data" / "system.config", dir);
    // The folder goes only after a pass. A failed ASSERT above returns before this point and
    // leaves it in place too.
    if (HasFailure()) std::cerr << "trace kept in " << trace << "\n";
    else fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(All, WalkthroughRun, ::testing::ValuesIn(Walkthroughs()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so "a-b" becomes "a_b". File names must still
                             // differ after this, as duplicate test names are refused.
                             std::string n = info.param.stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
// Without this, GoogleTest reports a failure when the list of walkthroughs is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WalkthroughRun);
