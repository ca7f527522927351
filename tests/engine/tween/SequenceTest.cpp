/*
 * Builds sequences of float tweens, steps the engine a known number of frames and compares the
 * values with the timeline. The fixture's harness drives the time, so the tweens move on only
 * through calls to Seconds().
 */
#include "engine/tween/Tweens.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
class Sequences : public ::testing::Test {
protected:
    // The tween reads and writes v by reference, so v has to outlive it.
    Tween Value(float& v, float end, float seconds) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, seconds).SetEase(Ease::Linear);
    }
    // Adding 0.5 rounds to the nearest frame at 60 per second: 0.25 s gives 15.
    void Seconds(float s) { h.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
    EngineHarness h;
};
}  // namespace

// The chapter card: inserts at 0, 0.5 and 1.0 (two at once), a pause to 6.5,
// a fade, then a callback at 7.0.
TEST_F(Sequences, InsertsJoinsIntervalsAndCallbacksRunAtTheirTimes) {
    float bg = 0, line = 0, title1 = 0, title2 = 0, panel = 1;
    int closed = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Insert(0.f, Value(bg, 1, 0.5f))
        .Insert(0.5f, Value(line, 1, 0.5f))
        .Insert(1.0f, Value(title1, 1, 0.5f))
        .Join(Value(title2, 1, 0.5f))
        .AppendInterval(5.f)
        .Append(Value(panel, 0, 0.5f))
        .AppendCallback([&] { ++closed; });
    // The titles end at 1.5, the pause runs to 6.5 and the fade to 7.0; the callback adds no time.
    EXPECT_FLOAT_EQ(seq.Length(), 7.f);

    Seconds(0.25f);
    EXPECT_NEAR(bg, 0.5f, 1e-3);
    EXPECT_EQ(line, 0.f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bg, 1.f);
    EXPECT_FLOAT_EQ(line, 1.f);
    EXPECT_NEAR(title1, 0.5f, 1e-3);
    EXPECT_NEAR(title2, 0.5f, 1e-3);
    Seconds(5.25f);  // 6.5 s
    EXPECT_FLOAT_EQ(title2, 1.f);
    EXPECT_NEAR(panel, 1.f, 1e-3);
    Seconds(0.25f);
    EXPECT_NEAR(panel, 0.5f, 1e-3);
    EXPECT_EQ(closed, 0);
    Seconds(0.25f);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(panel, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, KillingMidwayLeavesTheRestUndoneAndNestedHandlesAreTheSequences) {
    float a = 0, b = 0;
    int called = 0;
    Tween first = Value(a, 1, 1.f);
    Sequence seq = Tweens::CreateSequence();
    seq.Append(first).Append(Value(b, 1, 1.f)).AppendCallback([&] { ++called; });
    EXPECT_FALSE(first.IsActive());
    first.Kill(true);  // no effect: the sequence owns it now
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.5f, 1e-3);
    // Killed at 1.5 s, halfway through b's tween, so b stays at 0.5 and the callback at 2.0 is not
    // reached.
    seq.Kill();
    Seconds(2.f);
    EXPECT_NEAR(b, 0.5f, 1e-3);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, ACallbackThatKillsItsOwnSequenceIsSafe) {
    float a = 0;
    Sequence seq = Tweens::CreateSequence();
    // The callback sits at time 0, so the sequence is killed in the middle of its own update and
    // the tween behind it must not touch a.
    seq.AppendCallback([&seq] { seq.Kill(); }).Append(Value(a, 1, 1.f));
    Seconds(1.f);
    EXPECT_EQ(a, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, RealTimeSequencesRunAtTimeScaleZero) {
    float a = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Value(a, 1, 0.5f));
    seq.SetUpdate(true);
    // With scaled time stopped, the sequence can advance only because of SetUpdate(true).
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a, 1.f);
}
