// Stories in the running game: the game binary, headless, on a copy of the
// shipped content with a test story laid over Level-1-1's
// (tests/storymaker/content/<case>), playing a replay from
// tests/storymaker/runs. The trace must show the story's events in order.
#include "replays/TraceFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ReadTrace;
using testing_support::TraceEvent;

namespace {

// A path cannot be built from a null pointer, so an unset variable gives an empty path, which
// SetUp takes as the sign to skip.
const fs::path kSource = std::getenv("QR_SOURCE") ? fs::path(std::getenv("QR_SOURCE")) : fs::path();

// Holds what one run of the game left behind: its trace events in order, its directory and whether
// it exited with 0.
struct GameRun {
    std::vector<TraceEvent> events;
    fs::path dir;
    bool ok = false;

    // Index of the first event at or after `from` with that line; -1 if none.
    long Find(const std::string& line, long from = 0) const {
        // A negative start counts as 0, so the -1 of a failed Find can be passed on without
        // reading outside the list.
        for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < events.size(); ++i)
            if (events[i].Line() == line) return static_cast<long>(i);
        return -1;
    }
    // Every line in this order (others may come between).
    void ExpectInOrder(const std::vector<std::string>& lines) const {
        long at = 0;
        for (const std::string& l : lines) {
            long found = Find(l, at);
            EXPECT_GE(found, 0) << "expected after event #" << at << ": " << l << "; trace in " << dir;
            // The search goes on behind the match, so a line listed twice needs two events. A
            // missing line leaves the position alone, and the lines after it are still checked.
            if (found >= 0) at = found + 1;
        }
    }
    // Looks only at events of kind log, so a story's own begin and end events never match.
    bool Logged(const std::string& part) const {
        for (const TraceEvent& e : events)
            if (e.kind == "log" && e.detail.find(part) != std::string::npos) return true;
        return false;
    }
};

// Plays `replay` on the shipped content with the story case `overlay` laid
// over it (none: the shipped stories).
GameRun Play(const std::string& name, const std::string& overlay, const std::string& replay, const std::string& extra = "") {
    GameRun r;
    // The process id and the case name keep runs that go on side by side out of each other's
    // files.
    r.dir = fs::temp_directory_path() / ("qr-story-run-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(r.dir);
    fs::create_directories(r.dir / "data");
    // The game gets a copy because the overlay replaces files in it; the source tree has to stay
    // as it is.
    fs::copy(kSource / "content", r.dir / "content", fs::copy_options::recursive);
    // Overwriting has to be asked for, since a plain copy reports an error where the overlay's
    // file already exists.
    if (!overlay.empty())
        fs::copy(kSource / "tests/storymaker/content" / overlay, r.dir / "content",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path trace = r.dir / "trace.jsonl";
    // Paths are quoted because they may hold spaces. The extra text is left bare so that it can
    // carry several arguments, such as --language with its value.
    std::string cmd = std::string("\"") + std::getenv("QR_GAME") + "\" --headless --seed 1 --data-dir \"" +
                      (r.dir / "data").string() + "\" --content \"" + (r.dir / "content").string() +
                      "\" --replay \"" + (kSource / "tests/storymaker/runs" / replay).string() + "\" --events \"" +
                      trace.string() + "\" " + extra + " > \"" + (r.dir / "out.txt").string() + "\" 2>&1";
    // The command waits for the game to finish, so the trace is complete when it is read on the
    // next line.
    r.ok = std::system(cmd.c_str()) == 0;
    r.events = ReadTrace(trace);
    return r;
}

class StoryRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Play can rely on both variables.
        if (!std::getenv("QR_GAME") || kSource.empty()) GTEST_SKIP() << "QR_GAME and QR_SOURCE are set by ctest";
    }
};

TEST_F(StoryRuns, APositionStoryTakesTheGirlAwayAndGivesHerBack) {
    GameRun r = Play("position", "position", "through-level-1-1.replay");
    ASSERT_TRUE(r.ok) << r.dir;
    // UI_Main is listed at both ends: the first show belongs to the start of the level and the
    // second must come after the story.
    r.ExpectInOrder({"screen.show UI_Main", "player Prepare", "player Move", "screen.close UI_Main",
                     "story Story-1-1 begin", "story Story-1-1 end", "screen.show UI_Main"});
    const long begin = r.Find("story Story-1-1 begin"), end = r.Find("story Story-1-1 end");
    ASSERT_GE(begin, 0);
    // The trace counts frames, 60 to a second, so 4 s is 240 with 2 to spare on either side.
    EXPECT_NEAR(r.events[end].frame - r.events[begin].frame, 4 * 60, 2) << "the 4 s story";
    // Searched from the story's begin; -1 means that no clear came after it.
    EXPECT_LT(r.Find("level.clear Level-1-1", begin), 0) << "the story does not end the level";
    // The directory is removed only after a pass, so that a failed run leaves its trace to look
    // at.
    if (!HasFailure()) fs::remove_all(r.dir);
}

TEST_F(StoryRuns, APositionStoryWithGotoNextLevelEndsTheLevel) {
    GameRun r = Play("position-next", "position-next", "through-level-1-1.replay");
    ASSERT_TRUE(r.ok) << r.dir;
    r.ExpectInOrder({"story Story-1-1 begin", "screen.show UI_BlackScreen", "level.clear Level-1-1",
                     "level.enter Level-1-2"});
    const long begin = r.Find("story Story-1-1 begin"), clear = r.Find("level.clear Level-1-1");
    ASSERT_GE(clear, 0);
    EXPECT_NEAR(r.events[clear].frame - r.events[begin].frame, 4 * 60, 3) << "the next level when the story ends";
    const long mainAgain = r.Find("screen.show UI_Main", begin);
    // Either UI_Main never shows again, or it does so only after the next level was entered.
    EXPECT_TRUE(mainAgain < 0 || mainAgain > r.Find("level.enter Level-1-2"))
        << "she is not given back before the next level";
    if (!HasFailure()) fs::remove_all(r.dir);
}

TEST_F(StoryRuns, ALevelEndStoryFadesToBlackOverItsLastSecondsThenTheNextLevelStarts) {
    GameRun r = Play("level-end", "level-end", "through-level-1-1.replay");
    ASSERT_TRUE(r.ok) << r.dir;
    r.ExpectInOrder({"item EndPoint#1 reached", "story Story-1-1 begin", "screen.show UI_BlackScreen",
                     "level.clear Level-1-1", "level.enter Level-1-2"});
    const long begin = r.Find("story Story-1-1 begin");
    const long fade = r.Find("screen.show UI_BlackScreen", begin + 1);  // the fade in comes with the begin
    const long clear = r.Find("level.clear Level-1-1");
    ASSERT_GE(begin, 0);
    ASSERT_GE(fade, 0);
    // A 6 s story and a blackScreenTime of 0.6 s (the shipped settings).
    EXPECT_NEAR(r.events[fade].frame - r.events[begin].frame, 5.4 * 60, 3);
    EXPECT_NEAR(r.events[clear].frame - r.events[begin].frame, 6 * 60, 3);
    if (!HasFailure()) fs::remove_all(r.dir);
}

TEST_F(StoryRuns, EveryActionKindPlaysWithoutAComplaint) {
    GameRun r = Play("every-action", "every-action", "new-game-wait.replay");
    ASSERT_TRUE(r.ok) << r.dir;
    r.ExpectInOrder({"story Story-1-1 begin", "sound story/hum", "screen.show UI_Talk", "story Story-1-1 end",
                     "screen.show UI_Main", "player Prepare"});
    // Complaints about this story begin with the word Story and its name, so one search covers
    // them all.
    EXPECT_FALSE(r.Logged("Story Story-1-1")) << "a story action complained; trace in " << r.dir;
    EXPECT_FALSE(r.Logged("SACameraFocus target not find!"));
    if (!HasFailure()) fs::remove_all(r.dir);
}

TEST_F(StoryRuns, AStoryThatDoesNotParseIsLoggedAndTheLevelStartsWithoutIt) {
    GameRun r = Play("broken", "broken", "new-game-wait.replay");
    ASSERT_TRUE(r.ok) << r.dir;
    EXPECT_TRUE(r.Logged("Story Story-1-1 cannot be read; the level plays without it")) << r.dir;
    r.ExpectInOrder({"level.enter Level-1-1", "screen.show UI_Main", "player Prepare"});
    const long enter = r.Find("level.enter Level-1-1"), prepare = r.Find("player Prepare");
    ASSERT_GE(prepare, 0);
    // Under 120 frames from entering the level to the player being prepared.
    EXPECT_LT(r.events[prepare].frame - r.events[enter].frame, 2 * 60) << "no story to wait for";
    EXPECT_LT(r.Find("story Story-1-1 begin"), 0);
    if (!HasFailure()) fs::remove_all(r.dir);
}

TEST_F(StoryRuns, TheShippedOpeningPlaysInEveryLanguage) {
    for (const char* lang : {"En", "Jp", "Cht"}) {
        // Adds the language to each failure message, since the same checks run three times.
        SCOPED_TRACE(lang);
        GameRun r = Play(std::string("opening-") + lang, "", "new-game-wait.replay", std::string("--language ") + lang);
        ASSERT_TRUE(r.ok) << r.dir;
        r.ExpectInOrder({"level.enter Level-1-1", "story Story-1-1 begin", "screen.show UI_Talk",
                         "story Story-1-1 end", "screen.show UI_Main", "player Prepare"});
        EXPECT_FALSE(r.Logged("error:")) << "trace in " << r.dir;
        if (!HasFailure()) fs::remove_all(r.dir);
    }
}

}  // namespace
