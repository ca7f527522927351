/*
 * Checks the replay format in both directions and its playback. Text is parsed into events sorted
 * by frame, events are formatted back into lines, and a player system feeds them to the input
 * system as the engine reaches their frames. Malformed lines are dropped with a logged reason and
 * do not stop the parse.
 */
#include "engine/app/Replay.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Replay, EveryEventKindRoundTripsThroughItsLineForm) {
    const char* text = R"(# a comment
{"frame":3,"event":"key","name":"W","down":true}
{"frame":1,"event":"touch","id":2,"phase":"move","x":10.5,"y":20}
{"frame":4,"event":"button","name":"a","down":false}
{"frame":4,"event":"axis","name":"leftx","value":-0.5}
{"frame":5,"event":"tap","target":"UI_StartMenu/NewGameBtn"}
{"frame":6,"event":"pause"}
{"frame":7,"event":"quit"}
)";
    auto events = ParseReplay(text);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].frame, 1u) << "events are sorted by frame";
    // Index 2 is the button on frame 4, after the touch on 1 and the key on 3. Pad buttons get the
    // prefix "pad:" in memory, which formatting has to undo for the round trip to hold.
    EXPECT_EQ(events[2].input.name, "pad:a");
    std::string again;
    // The formatted event has no line end of its own, so it is added here.
    for (auto& e : events) again += FormatReplayEvent(e.frame, e.input) + "\n";
    auto reparsed = ParseReplay(again);
    ASSERT_EQ(reparsed.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(reparsed[i].frame, events[i].frame);
        EXPECT_EQ(reparsed[i].input.kind, events[i].input.kind);
        EXPECT_EQ(reparsed[i].input.name, events[i].input.name);
        EXPECT_EQ(reparsed[i].input.position, events[i].input.position);
    }
}

TEST(Replay, MalformedLinesAreSkippedWithTheirLineNumber) {
    // The warnings are expected, so they are kept off the console; the capture still receives
    // them.
    Log::SetConsoleEnabled(false);
    LogCapture log;
    auto events = ParseReplay("{\"frame\":1,\"event\":\"key\",\"name\":\"W\"}\nnot json\n{\"event\":\"quit\"}\n"
                              "{\"frame\":2,\"event\":\"touch\",\"phase\":\"sideways\"}\n{\"frame\":3,\"event\":\"jump\"}\n"
                              "{\"frame\":1e30,\"event\":\"quit\"}\n{\"frame\":9007199254740992,\"event\":\"pause\"}\n");
    Log::SetConsoleEnabled(true);
    // Of the seven lines only the first and the last are valid.
    ASSERT_EQ(events.size(), 2u);
    // Beyond 2^53 a double can no longer hold each whole number, so 2^53 + 1 would be read as
    // another frame.
    EXPECT_EQ(events[1].frame, 9007199254740992u) << "2^53 is the last frame a replay holds";
    EXPECT_TRUE(log.Contains("Replay line 6 skipped: \"frame\" beyond 9007199254740992"));
    EXPECT_TRUE(log.Contains("Replay line 2 skipped"));
    EXPECT_TRUE(log.Contains("Replay line 3 skipped: no \"frame\""));
    EXPECT_TRUE(log.Contains("Replay line 4 skipped: unknown touch phase"));
    EXPECT_TRUE(log.Contains("Replay line 5 skipped: unknown event \"jump\""));
}

TEST(Replay, PlayerPushesEachFramesEventsAtTheStartOfThatFrame) {
    testing_support::EngineHarness h;
    // Input state is static, so keys left by another test are cleared here and this test's own at
    // the end.
    Input::Reset();
    ReplayPlayer player(ParseReplay("{\"frame\":2,\"event\":\"key\",\"name\":\"W\"}\n{\"frame\":3,\"event\":\"key\",\"name\":\"W\",\"down\":false}\n"));
    InputSystem input;
    h.engine.AddSystem(&player);
    h.engine.AddSystem(&input);
    h.RunFrames(1);
    EXPECT_FALSE(Input::GetKey("W"));
    h.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown("W"));
    h.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp("W"));
    // The last event belongs to frame 3, and the player reports the end only one frame later, so
    // that frame still runs in full.
    EXPECT_FALSE(player.Finished());
    h.RunFrames(1);
    EXPECT_TRUE(player.Finished());
    // Both systems are locals and must leave the engine before they go out of scope.
    h.engine.RemoveSystem(&player);
    h.engine.RemoveSystem(&input);
    Input::Reset();
}
