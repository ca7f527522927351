// The walkthrough runner on its own: reading the file, the input each step
// feeds, the order and timing of steps, and time-outs. A scripted world
// stands in for the game.
#include "engine/app/Walkthrough.h"
#include "support/EngineHarness.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// These tests run a WalkthroughPlayer through engine frames against a scripted world and check the
// input events it pushes, the frame each lands in and how the run ends. The fixture parses a
// script, then registers the player, the input system and a log that notes the events of the
// frame. One FakeState is shared by reference between test and world, so a field changed between
// two frames is what the player's next query sees. The WalkthroughFile tests need no engine: they
// check parsing and the pad axis arithmetic alone.
struct FakeState {
    bool tapReady = false;
    bool buttonReady = false;
    // At 5 a go with the default tolerance of 0.3 never arrives, so it runs until a test lowers
    // this or the step times out.
    float goalDistance = 5;   // a go arrives when this is under its tolerance
    Vector2 axis{0, 1};
    std::vector<std::string> goCalls;
};

class FakeWorld : public WalkthroughWorld {
public:
    // Holds a reference, not a copy: the player owns the world, while the test keeps the state and
    // goes on changing it. The state must outlive the world.
    explicit FakeWorld(FakeState& s) : s_(s) {}
    bool TapReady(const std::string&) override { return s_.tapReady; }
    bool ActionButtonReady() override { return s_.buttonReady; }
    Aim Go(Vector2 goal, bool run, float within) override {
        // Only x and the gait are recorded. std::to_string gives six decimals, which is why a test
        // expects "7.000000 walk".
        s_.goCalls.push_back(std::to_string(goal.x) + (run ? " run" : " walk"));
        Aim a;
        // The tolerance is inclusive. With 0.3, a distance of 5 is not done and 0.2 is.
        a.done = s_.goalDistance <= within;
        a.axis = s_.axis;
        // This text turns up in brackets at the end of a go's time-out message.
        a.state = "she is nowhere near";
        return a;
    }
    Aim Face(Vector2, bool) override { return {}; }
    float PadDeadZone() override { return 0.2f; }

private:
    FakeState& s_;
};

// Input the runner pushed, one "frame: what" per event, as the input
// system applied it.
class InputLog : public EngineSystem {
public:
    void FrameBegin() override {
        for (const InputEvent& e : Input::FrameEvents()) {
            std::string what;
            switch (e.kind) {
                case InputEvent::Kind::KeyDown: what = "down " + e.name; break;
                case InputEvent::Kind::KeyUp: what = "up " + e.name; break;
                case InputEvent::Kind::Tap: what = "tap " + e.name; break;
                case InputEvent::Kind::PadAxis: {
                    // Three decimals keep float rounding out of the string comparisons, so 0.6f
                    // logs as 0.600.
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "%s %.3f", e.name.c_str(), e.value);
                    what = buf;
                    break;
                }
                default: what = "other"; break;
            }
            // The frame number is part of the line, so comparing lines checks timing as well as
            // content.
            lines.push_back(std::to_string(Time::FrameCount()) + ": " + what);
        }
    }
    std::vector<std::string> lines;
};

class WalkthroughTest : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function that returns void, so Play only sets the run up; tests advance
    // the frames themselves.
    void Play(const std::string& text) {
        WalkScript script = ParseWalkthrough(text);
        ASSERT_TRUE(script.errors.empty()) << script.errors.front();
        // The script is moved into the player here, so its errors have to be looked at first.
        player = std::make_unique<WalkthroughPlayer>(std::move(script), std::make_unique<FakeWorld>(state));
        h.engine.AddSystem(player.get());
        h.engine.AddSystem(&input);
        h.engine.AddSystem(&inputLog);
    }
    // The engine was given raw pointers to these systems, so they are taken out before the members
    // are destroyed. Tests that never call Play have no player. Input is static state: without the
    // reset a key or stick still held would carry over into the next test.
    void TearDown() override {
        if (player) h.engine.RemoveSystem(player.get());
        h.engine.RemoveSystem(&input);
        h.engine.RemoveSystem(&inputLog);
        Input::Reset();
    }
    // Runs until the run asks to quit (at most n frames); the frames run.
    int RunToQuit(int n) {
        // Counts from 1 and only the frames of this call, so the result equals the engine's frame
        // number only when no frames ran before it. -1 means the run never asked to quit.
        for (int i = 1; i <= n; ++i) {
            h.RunFrames(1);
            if (h.engine.QuitRequested()) return i;
        }
        return -1;
    }

    // Declared first, so it is destroyed last, after the player and the systems that were
    // registered with its engine.
    testing_support::EngineHarness h;
    FakeState state;
    std::unique_ptr<WalkthroughPlayer> player;
    InputSystem input;
    InputLog inputLog;
};

}  // namespace

TEST(WalkthroughFile, EveryStepReadsWithItsOptions) {
    WalkScript s = ParseWalkthrough(R"(# comment

{"step":"tap","target":"UI_StartMenu/NewGameBtn","limit":40}
{"step":"go","x":22,"z":-3.5,"run":false,"within":1.5,"until":{"kind":"item","detail":"EndPoint#1 reached"}}
{"step":"face","dx":0,"dz":-1}
{"step":"face","x":2,"z":3}
{"step":"press"}
{"step":"key","name":"Escape","down":true}
{"step":"wait","seconds":2}
{"step":"wait","real":0.5}
{"step":"until","kind":"level.clear"}
{"step":"limit","seconds":60}
)");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.steps.size(), 10u);
    using K = WalkStep::Kind;
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(*s.steps[0].limit, 40);
    const WalkStep& go = s.steps[1];
    EXPECT_EQ(go.kind, K::Go);
    EXPECT_EQ(go.point, Vector2(22, -3.5f));
    EXPECT_FALSE(go.run);
    EXPECT_FLOAT_EQ(go.within, 1.5f);
    EXPECT_TRUE(go.endsOnEvent && go.hasDetail);
    EXPECT_EQ(go.eventKind + "|" + go.eventDetail, "item|EndPoint#1 reached");
    EXPECT_EQ(DescribeStep(go), "go (22, -3.5) walking until item \"EndPoint#1 reached\"");
    // A face step takes either a direction (dx, dz) or a point to look at (x, z); the flag tells
    // which of the two the numbers are.
    EXPECT_TRUE(s.steps[2].isDirection);
    EXPECT_FALSE(s.steps[3].isDirection);
    EXPECT_EQ(s.steps[5].keyPhase, 1);
    // The same step name gives two kinds: "seconds" counts game time and "real" counts real time.
    EXPECT_EQ(s.steps[6].kind, K::WaitGame);
    EXPECT_EQ(s.steps[7].kind, K::WaitReal);
    EXPECT_FALSE(s.steps[8].hasDetail) << "an until without a detail takes any event of the kind";
    EXPECT_EQ(s.steps[9].kind, K::Limit);
    EXPECT_FLOAT_EQ(ParseWalkthrough(R"({"step":"go","x":1,"z":2})").steps[0].within, 0.3f) << "the default tolerance";
}

TEST(WalkthroughFile, UnreadableLinesAreListedWithTheirNumbers) {
    // Each case pairs one bad line with a fragment its message must contain, so the rest of the
    // wording is free to change.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"not json", "parse error"},
        {R"({"x":1})", "no \"step\""},
        {R"({"step":"jump"})", "unknown step \"jump\""},
        {R"({"step":"go","x":1})", "needs a number \"z\""},
        {R"({"step":"go","x":1,"z":2,"within":0})", "\"within\" must be above 0"},
        {R"({"step":"tap","target":"NewGameBtn"})", "\"Screen/Object\""},
        {R"({"step":"tap","target":"A/B","limt":3})", "unknown key \"limt\" for tap"},
        {R"({"step":"wait","seconds":1,"real":1})", "wait needs"},
        {R"({"step":"wait","seconds":-1})", "cannot be negative"},
        {R"({"step":"face","dx":0,"dz":0})", "zero"},
        {R"({"step":"until"})", "needs a text \"kind\""},
        {R"({"step":"go","x":1,"z":2,"until":"level.clear"})", "\"until\" must be"},
        {R"({"step":"press","limit":0})", "\"limit\" must be above 0"},
    };
    for (const auto& c : cases) {
        // The leading newline puts the bad line at number 2, and the press after it shows that
        // parsing carries on past an error.
        WalkScript s = ParseWalkthrough(std::string("\n") + c.line + "\n{\"step\":\"press\"}\n");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_TRUE(s.errors[0].starts_with("line 2: ")) << s.errors[0];
        EXPECT_NE(s.errors[0].find(c.why), std::string::npos) << s.errors[0];
        EXPECT_EQ(s.steps.size(), 1u) << "the good line is kept";
    }
}

TEST(WalkthroughFile, PadAxisCompensatesTheSticksDeadZone) {
    // The joystick reads (|pad| - dz) / (1 - dz) along the pad's direction,
    // with the pad's y pointing down.
    const float dz = 0.25f;
    // The axes cover a full push, a partial one, a diagonal of length 1 and one of length 0.11,
    // shorter than the dead zone. For (0.3, 0) the pad must read 0.25 + 0.3 x 0.75 = 0.475, which
    // the stick turns back into (0.475 - 0.25) / 0.75 = 0.3.
    for (Vector2 axis : {Vector2(0, 1), Vector2(0.3f, 0), Vector2(-0.6f, 0.8f), Vector2(0.05f, -0.1f)}) {
        Vector2 pad = PadAxisForJoystick(axis, dz);
        Vector2 read(pad.x, -pad.y);
        const float m = read.Magnitude();
        // Dividing by m needs a non-zero push, so the zero axis is checked apart, below the loop.
        Vector2 seen = read / m * ((m - dz) / (1 - dz));
        EXPECT_NEAR(seen.x, axis.x, 1e-5f);
        EXPECT_NEAR(seen.y, axis.y, 1e-5f);
    }
    EXPECT_EQ(PadAxisForJoystick({}, dz), Vector2()) << "no push is the stick at rest";
}

TEST_F(WalkthroughTest, EachStepFeedsThePlayersInputChannelsInTurn) {
    state.tapReady = true;
    state.buttonReady = true;
    Play(R"({"step":"tap","target":"UI_StartMenu/NewGameBtn"}
{"step":"press"}
{"step":"hold"}
{"step":"release"}
{"step":"key","name":"Escape"}
)");
    const int frames = RunToQuit(30);
    // A tap takes one frame, a press two (down, then up), hold and release one each, and a key
    // without a phase two again: 1 + 2 + 1 + 1 + 2 = 7 frames of input.
    EXPECT_EQ(inputLog.lines, (std::vector<std::string>{"1: tap UI_StartMenu/NewGameBtn", "2: down pad:a", "3: up pad:a",
                                                         "4: down pad:a", "5: up pad:a", "6: down Escape",
                                                         "7: up Escape"}));
    EXPECT_EQ(frames, 8) << "the run ends the frame after the last step";
    EXPECT_TRUE(player->Finished());
    EXPECT_FALSE(player->Failed());
    EXPECT_EQ(h.engine.ExitStatus(), 0);
    EXPECT_TRUE(h.log.Contains("info: walkthrough: all 5 steps done"));
}

TEST_F(WalkthroughTest, TapsAndPressesWaitUntilTheWidgetIsThere) {
    Play(R"({"step":"tap","target":"UI_Pause/Go"}
{"step":"press"}
)");
    // Both ready flags start false, so the tap has to hold back for all ten frames.
    h.RunFrames(10);
    EXPECT_TRUE(inputLog.lines.empty());
    state.tapReady = true;
    h.RunFrames(5);
    // Still one line after five frames: the tap is done, but the press is now waiting for its
    // button.
    ASSERT_EQ(inputLog.lines.size(), 1u);
    EXPECT_EQ(inputLog.lines[0], "11: tap UI_Pause/Go");
    state.buttonReady = true;
    RunToQuit(10);
    // The press adds its down and its up to the one tap.
    EXPECT_EQ(inputLog.lines.size(), 3u);
}

TEST_F(WalkthroughTest, GoHoldsTheStickUntilArrivalThenLetsGo) {
    state.axis = {0.6f, 0.8f};
    Play(R"({"step":"go","x":3,"z":4}
{"step":"go","x":7,"z":4,"run":false}
)");
    h.RunFrames(5);
    ASSERT_EQ(inputLog.lines.size(), 2u) << "the axis is pushed once and held";
    // dead zone 0.2: pad magnitude 0.2 + 1 x 0.8 = 1
    EXPECT_EQ(inputLog.lines[0], "1: leftx 0.600");
    // The sign flips because the pad's y points down while the joystick's points up.
    EXPECT_EQ(inputLog.lines[1], "1: lefty -0.800");
    // 0.2 is within the default 0.3, so both steps can now arrive. The first lets go of both axes,
    // and the second arrives without pushing the stick, which leaves four lines in all.
    state.goalDistance = 0.2f;
    RunToQuit(10);
    ASSERT_EQ(inputLog.lines.size(), 4u) << "arrival lets the stick go";
    EXPECT_EQ(inputLog.lines[2], "6: leftx 0.000");
    EXPECT_EQ(state.goCalls.back(), "7.000000 walk");
}

TEST_F(WalkthroughTest, UntilSeesEventsCausedByThePreviousStepsInput) {
    // The event comes in the frame the key went down: the until step has
    // begun by then.
    struct Echo : EngineSystem {
        void AfterLateUpdate() override {
            // This runs late in the frame, after the key press has been applied, so the event
            // falls in the same frame as the key.
            if (Input::GetKeyDown("F9")) EventTrace::Emit("player", "Dead");
        }
    } echo;
    h.engine.AddSystem(&echo);
    Play(R"({"step":"key","name":"F9","down":true}
{"step":"until","kind":"player","detail":"Dead","limit":1}
)");
    // The key goes down and the event is emitted in frame 1, the until step is met in frame 2, and
    // the run quits in frame 3. A missed event would hit the 1 s limit well inside the 100 frames
    // and show as a failed run.
    EXPECT_EQ(RunToQuit(100), 3);
    EXPECT_FALSE(player->Failed());
    // echo is a local, so the engine has to drop its pointer before the test returns.
    h.engine.RemoveSystem(&echo);
}

TEST_F(WalkthroughTest, UntilTakesOnlyEventsAfterItsStartAndMatchesTheDetail) {
    Play(R"({"step":"wait","real":0.1}
{"step":"until","kind":"level.clear","detail":"Level-1-2"}
)");
    EventTrace::Emit("level.clear", "Level-1-2");  // before the until began
    // The 0.1 s wait is six frames, so ten are enough for the until step to have begun.
    h.RunFrames(10);
    // Right kind, wrong detail: the step has to go on waiting.
    EventTrace::Emit("level.clear", "Level-1-1");
    h.RunFrames(2);
    EXPECT_FALSE(h.engine.QuitRequested());
    EventTrace::Emit("level.clear", "Level-1-2");
    EXPECT_GT(RunToQuit(5), 0);
    EXPECT_FALSE(player->Failed());
}

TEST_F(WalkthroughTest, AStepThatRunsOutEndsTheRunWithStatusThreeAndSaysWhich) {
    Play(R"(# a comment line still counts
{"step":"limit","seconds":2}
{"step":"go","x":22,"z":20}
{"step":"press"}
)");
    const int frames = RunToQuit(1000);
    // The go begins in frame 1, as the limit step ends; 2 s are 120 frames,
    // so the first frame past them is 121 frames later.
    EXPECT_EQ(frames, 1 + 121);
    EXPECT_TRUE(player->Failed());
    EXPECT_EQ(h.engine.ExitStatus(), 3);
    EXPECT_TRUE(h.log.Contains("error: walkthrough line 3: go (22, 20) timed out after 2.02 s: waited to arrive within "
                               "0.3 of (22, 20) (she is nowhere near)"));
    // The default axis is (0, 1), so it is lefty that was held. It returns to zero in the very
    // frame the run gives up.
    EXPECT_EQ(inputLog.lines.back(), std::to_string(frames) + ": lefty 0.000") << "the stick is let go";
}

TEST_F(WalkthroughTest, LimitsCountRealTimeSoAStoppedGameStillTimesOut) {
    Play(R"({"step":"wait","seconds":1,"limit":3}
)");
    // Game time now stands still, so the one-second wait can never be met and only its 3 s limit
    // can end the run. The scale is global and is put back before the checks.
    Time::SetTimeScale(0);
    const int frames = RunToQuit(1000);
    Time::SetTimeScale(1);
    EXPECT_EQ(frames, 1 + 181) << "the first frame past 3 s of frames";
    EXPECT_TRUE(h.log.Contains("error: walkthrough line 1: wait 1 game s timed out after 3.02 s: waited for 1 game "
                               "seconds to pass"));
}

TEST_F(WalkthroughTest, WaitsCountGameOrRealSecondsAndTheirLimitGrowsWithThem) {
    Play(R"({"step":"limit","seconds":1}
{"step":"wait","seconds":2}
{"step":"wait","real":1.5}
)");
    const int frames = RunToQuit(1000);
    EXPECT_FALSE(player->Failed()) << "a 2 s wait under a 1 s default limit";
    // frame 1 the limit; the game wait begins in frame 1 and ends when 120
    // frames have passed (frame 121); the real wait 90 frames later.
    EXPECT_EQ(frames, 1 + 120 + 90 + 1);
}
