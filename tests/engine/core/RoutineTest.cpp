/*
 * Checks how coroutines owned by a component are started, resumed and stopped. The sample routines
 * write marks with the current frame number into a Probe, and the tests step the harness and
 * compare those marks. Frames last 1/60 s, so expected frame numbers follow from the length of
 * each wait. The parameterised suite runs one check over several ways of stopping a routine.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {

struct Host : Component {};

struct Probe {
    std::vector<std::string> log;
    uint64_t Frame() const { return Time::FrameCount(); }
    // Gives entries such as "end@3", which fix both the order and the frame of an event.
    void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Frame())); }
};

Routine WaitGame(Probe& p, float s) {
    p.Mark("begin");
    co_await WaitForSeconds(s);
    p.Mark("end");
}
Routine WaitReal(Probe& p, float s) {
    co_await WaitForRealSeconds(s);
    p.Mark("real");
}
Routine Frames(Probe& p) {
    co_await NextFrame();
    p.Mark("next");
    co_await EndOfFrame();
    p.Mark("eof");
}
Routine Inner(Probe& p) {
    p.Mark("inner");
    co_await NextFrame();
    co_await NextFrame();
    p.Mark("inner-done");
}
Routine Outer(Probe& p) {
    co_await Inner(p);
    p.Mark("outer-after");
}
Routine Forever(Probe& p, bool& destroyed) {
    // Its destructor runs only when the coroutine's frame is destroyed, which tells a released
    // routine from one left suspended for good.
    struct Guard {
        bool& d;
        ~Guard() { d = true; }
    } g{destroyed};
    for (;;) {
        co_await NextFrame();
        p.Mark("tick");
    }
}

class Routines : public ::testing::Test {
protected:
    // Declared first so that the engine is up when the initializer of host creates its object.
    EngineHarness h;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    Probe p;
};

}  // namespace

TEST_F(Routines, RunsToTheFirstWaitAtOnce) {
    host->StartRoutine(WaitGame(p, 1.f));
    EXPECT_EQ(p.log, (std::vector<std::string>{"begin@0"}));
}

TEST_F(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Time::SetTimeScale(0.f);
    host->StartRoutine(WaitGame(p, 0.1f));
    host->StartRoutine(WaitReal(p, 0.1f));
    h.RunFrames(60);
    // Sixty frames at scale 0 add no game time, so the game wait has not moved at all.
    EXPECT_EQ(p.log, (std::vector<std::string>{"begin@0", "real@6"}));  // 0.1 s = 6 frames
    Time::SetTimeScale(0.5f);
    h.RunFrames(11);
    EXPECT_EQ(p.log.size(), 2u);  // 11 frames at half speed: 0.0917 s of game time
    h.RunFrames(1);
    // At half speed a frame adds 1/120 s, so 0.1 s takes 12 frames: 60 + 12 = 72.
    EXPECT_EQ(p.log.back(), "end@72");
}

TEST_F(Routines, ZeroSecondWaitResumesOnTheNextPass) {
    host->StartRoutine(WaitGame(p, 0.f));
    // Even a wait of zero suspends the routine; the end mark must not appear within StartRoutine.
    EXPECT_EQ(p.log.size(), 1u);
    h.RunFrames(1);
    EXPECT_EQ(p.log.back(), "end@1");
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
    host->StartRoutine(Frames(p));
    h.RunFrames(1);
    // Resumed after update, then again at the end of the same frame.
    EXPECT_EQ(p.log, (std::vector<std::string>{"next@1", "eof@1"}));
}

TEST_F(Routines, NestedRoutineIsAwaitedAndOuterResumesAsSoonAsItEnds) {
    host->StartRoutine(Outer(p));
    h.RunFrames(3);
    // The inner routine starts in the same call as the outer one and takes two frames; handing
    // control back to the outer one costs no further frame.
    EXPECT_EQ(p.log, (std::vector<std::string>{"inner@0", "inner-done@2", "outer-after@2"}));
}

TEST_F(Routines, WaitUntilPollsEachFrame) {
    int n = 0;
    bool done = false;
    // A coroutine made from a lambda reaches its captures through the lambda object, so r has to
    // stay alive until the routine is done. Calling a temporary lambda here would leave it with
    // dangling captures.
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return ++n == 3; });
        done = true;
    };
    host->StartRoutine(r());
    h.RunFrames(2);
    // The condition is polled once a frame and not at the start; a poll at the start would have
    // brought n to 3 by now.
    EXPECT_FALSE(done);
    h.RunFrames(1);
    EXPECT_TRUE(done);
}

struct StopCase {
    const char* name;
    // Receives the component as well as the handle, since most of the ways to stop do not need the
    // handle.
    std::function<void(Host*, RoutineHandle)> stop;
};

class RoutineStops : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, StopsAndDestroysTheFrame) {
    bool destroyed = false;
    // The name given here is what the ByName case stops by.
    RoutineHandle rh = host->StartRoutine(Forever(p, destroyed), "forever");
    h.RunFrames(2);
    // The first run reaches the wait without a mark, so two frames give two marks.
    ASSERT_EQ(p.log.size(), 2u);
    GetParam().stop(host, rh);
    h.RunFrames(3);
    EXPECT_EQ(p.log.size(), 2u);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(rh.IsRunning());
}

// The last argument turns each name field into part of the test's name, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AllWays, RoutineStops,
    ::testing::Values(StopCase{"ByHandle", [](Host* c, RoutineHandle r) { c->StopRoutine(r); }},
                      StopCase{"ByName", [](Host* c, RoutineHandle) { c->StopRoutine(std::string("forever")); }},
                      StopCase{"All", [](Host* c, RoutineHandle) { c->StopAllRoutines(); }},
                      StopCase{"Disabled", [](Host* c, RoutineHandle) { c->SetEnabled(false); }},
                      StopCase{"Deactivated", [](Host* c, RoutineHandle) { c->Owner()->SetActive(false); }},
                      StopCase{"Destroyed", [](Host* c, RoutineHandle) { SceneObject::DestroyImmediate(c); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    host->Owner()->SetActive(false);
    RoutineHandle rh = host->StartRoutine(WaitGame(p, 1));
    EXPECT_FALSE(rh);
    // WaitGame was called, yet its "begin" mark is missing: the body does not run until
    // StartRoutine accepts the routine.
    EXPECT_TRUE(p.log.empty());
    EXPECT_TRUE(h.log.Contains("warning: Routine"));
}

TEST_F(Routines, StartByNameWithArgument) {
    // any_cast needs the exact type, so callers have to pass 0.05f; a plain 0.05 is a double and
    // would throw.
    host->RegisterRoutine("Searching", [this](const std::any& a) { return WaitGame(p, std::any_cast<float>(a)); });
    host->StartRoutine(std::string("Searching"), std::any(0.05f));
    h.RunFrames(3);
    // 0.05 s is three frames.
    EXPECT_EQ(p.log.back(), "end@3");
    host->StartRoutine(std::string("Missing"));
    EXPECT_TRUE(h.log.Contains("error: Routine 'Missing'"));
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    auto r = [&]() -> Routine {
        // The routine is executing while it is stopped, so its frame cannot go away yet. It runs
        // on to the next co_await and is not resumed after that.
        host->StopAllRoutines();
        p.Mark("after-stop");
        co_await NextFrame();
        p.Mark("never");
    };
    host->StartRoutine(r());
    h.RunFrames(2);
    EXPECT_EQ(p.log, (std::vector<std::string>{"after-stop@0"}));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad data");
    };
    host->StartRoutine(bad());
    // One frame is 0.0167 s, short of 0.02 s, so this routine ends in frame 2, after the other has
    // thrown in frame 1.
    host->StartRoutine(WaitGame(p, 0.02f));
    h.RunFrames(3);
    EXPECT_TRUE(h.log.Contains("error: Routine ended by an exception: bad data"));
    EXPECT_EQ(p.log.back(), "end@2");
}

TEST_F(Routines, InvokeAndInvokeRepeatingRunOnGameTime) {
    int calls = 0;
    // Invoke finds its target by notice name, through the same handlers that messages use.
    host->OnNotice("OnRotate", [&](const std::any&) { ++calls; });
    host->InvokeRepeating("OnRotate", 0.1f, 0.1f);
    // The first call is due at 0.1 s, which is frame 6, and the next at frame 12. Five frames are
    // therefore one too few.
    h.RunFrames(5);
    EXPECT_EQ(calls, 0);
    h.RunFrames(1);
    EXPECT_EQ(calls, 1);
    h.RunFrames(6);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(host->IsInvoking("OnRotate"));
    host->CancelInvoke("OnRotate");
    // Without the cancel, 30 frames would bring five more calls.
    h.RunFrames(30);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(host->IsInvoking("OnRotate"));
}
