// The monkey (game --headless --monkey SECONDS): a few simulated minutes of
// random play over every shipped level must end cleanly, and a level that
// drops her outside its bounds must end the run with status 4 and a line
// naming the broken invariant.
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

struct MonkeyRun {
    int status = -1;
    std::string output;
    std::vector<testing_support::TraceEvent> trace;
};

MonkeyRun Monkey(const std::string& name, const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("qr-monkey-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "out.txt", trace = dir / "trace.jsonl";
    const std::string cmd = std::string("\"") + std::getenv("QR_GAME") + "\" --headless --data-dir \"" +
                            (dir / "data").string() + "\" --events \"" + trace.string() + "\" " + args + " > \"" +
                            out.string() + "\" 2>&1";
    const int r = std::system(cmd.c_str());
    MonkeyRun run;
    run.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    run.output = Slurp(out);
    run.trace = testing_support::ReadTrace(trace);
    fs::remove_all(dir);
    return run;
}

std::set<std::string> ShippedLevels() {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(fs::path(std::getenv("QR_CONTENT")) / "Scenes"))
        if (e.path().stem().string().starts_with("Level-")) out.insert(e.path().stem().string());
    return out;
}

}  // namespace

TEST(Monkey, AFewMinutesOverEveryLevelBreakNothing) {
    const std::set<std::string> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    // Long enough per level for the opening story, a restart and a trip
    // through the menu.
    const int seconds = 150 * static_cast<int>(levels.size());
    for (int seed : {3, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MonkeyRun run = Monkey("levels-" + std::to_string(seed),
                         "--seed " + std::to_string(seed) + " --monkey " + std::to_string(seconds));
        EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
        EXPECT_NE(run.output.find("no invariant broken"), std::string::npos);
        std::set<std::string> entered;
        size_t taps = 0;
        for (const auto& e : run.trace) {
            if (e.kind == "level.enter") entered.insert(e.detail);
            if (e.kind == "widget.click") ++taps;
        }
        for (const std::string& l : levels) EXPECT_TRUE(entered.count(l)) << l << " was never played";
        EXPECT_GT(taps, 10u) << "the monkey hardly touched the screens";
    }
}

TEST(Monkey, AGirlOutsideTheLevelEndsTheRunWithStatus4) {
    // Test-Level-Pit starts her 30 units beyond its floor's edge.
    MonkeyRun run = Monkey("pit", std::string("--seed 1 --monkey 60 --content-extra \"") + std::getenv("QR_SOAK_LEVELS") +
                                "\" --level Test-Level-Pit");
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("monkey: invariant broken at frame"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the girl is outside Test-Level-Pit"), std::string::npos) << run.output;
}
