/*
 * Checks the general life of a tween on plain values: start, delay, loops, completion, kill,
 * restart and default ease. A tween reads its start through a getter, writes each step through a
 * setter, and moves only when the harness runs frames, 60 to the second. Fixture counters and
 * captured locals record what the callbacks did. Material tweens run against a small fake, and the
 * last test starts a tween with no engine at all.
 */
#include "engine/tween/Tweens.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {
class ValueTweens : public ::testing::Test {
protected:
    // Tweens the fixture's value from whatever it holds when the tween starts. The ease is linear
    // so that expected values can be worked out from the frame count; the returned handle can be
    // chained further.
    Tween FadeTo(float end, float seconds) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    EngineHarness h;
    float value = 0;
    int completions = 0;
};

// A material stand-in with the property interface the material tweens use.
struct FakeMaterial {
    // The accessors below ignore the property name, so the color and fade tweens share this one
    // tint whatever name they are given.
    Color tint{1, 1, 1, 1};
    float alphaSlider = 1;
    Vector2 eye;
    Color GetColor(const std::string&) const { return tint; }
    void SetColor(const std::string&, Color c) { tint = c; }
    float GetFloat(const std::string&) const { return alphaSlider; }
    void SetFloat(const std::string&, float v) { alphaSlider = v; }
    Vector2 GetTextureOffset(const std::string&) const { return eye; }
    void SetTextureOffset(const std::string&, Vector2 v) { eye = v; }
};
}  // namespace

TEST_F(ValueTweens, ReachesTheEndValueAfterItsDurationAndCompletesOnce) {
    Tween t = FadeTo(1.f, 1.f).OnComplete([this] { ++completions; });
    h.RunFrames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    // Frame 59 is the last one before the end, which pins completion to frame 60 exactly.
    h.RunFrames(29);
    EXPECT_EQ(completions, 0);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    h.RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(ValueTweens, GameTimeTweensStopAtTimeScaleZeroAndRealTimeTweensGoOn) {
    float real = 0;
    Tween game = FadeTo(1.f, 1.f);
    Tween unscaled =
        Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    // At time scale 0 these frames add no game time, while the tween with SetUpdate(true) still
    // gets its full second.
    h.RunFrames(60);
    EXPECT_EQ(value, 0.f);
    EXPECT_FLOAT_EQ(real, 1.f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(game.IsActive());
    Time::SetTimeScale(0.5f);
    h.RunFrames(60);
    // 60 frames at half scale are 0.5 seconds of game time, half of the tween.
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(ValueTweens, SpeedBasedDurationsComeFromTheDistanceAtStart) {
    value = 1;
    Tween t = FadeTo(5.f, 2.f).SetSpeedBased().SetDelay(0.5f);  // 4 units at 2 per second
    // The distance is unknown until the delay is over, so the duration reads 0 until then.
    EXPECT_EQ(t.Duration(), 0.f);
    value = 3;  // moves before the delay ends: the start value is read at start
    h.RunFrames(30);
    // From 3 to 5 at 2 per second takes 1 second; a start value taken at creation would have given
    // 4 units and 2 seconds.
    EXPECT_FLOAT_EQ(t.Duration(), 1.f);
    h.RunFrames(59);
    EXPECT_LT(value, 5.f);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(value, 5.f);

    // A speed of 0 cannot get anywhere: logged, and the tween ends at once.
    FadeTo(7.f, 0.f).SetSpeedBased().OnComplete([this] { ++completions; });
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(value, 7.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(h.log.Contains("warning: Tweens: a speed-based tween needs a speed above 0"));
}

TEST_F(ValueTweens, YoyoLoopsGoThereAndBackAndEndlessLoopsNeverComplete) {
    // The duration is per loop: up in 30 frames, down in the next 30, and one completion after
    // both.
    FadeTo(1.f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([this] { ++completions; });
    h.RunFrames(30);
    EXPECT_NEAR(value, 1.f, 1e-4);
    h.RunFrames(15);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    h.RunFrames(15);
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_EQ(completions, 1);

    float restart = 0;
    Tween loop = Tweens::To<float>([&] { return restart; }, [&](float v) { restart = v; }, 1.f, 1.f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    h.RunFrames(90);
    // 90 frames are one and a half loops: the value jumped back to 0 after the first and is
    // half-way again.
    EXPECT_NEAR(restart, 0.5f, 1e-3);
    EXPECT_EQ(loop.CompletedLoops(), 1);
    h.RunFrames(600);
    EXPECT_TRUE(loop.IsActive());
}

TEST_F(ValueTweens, KillStopsWithoutCompletionUnlessAskedTo) {
    Tween a = FadeTo(1.f, 1.f).OnComplete([this] { ++completions; });
    h.RunFrames(15);
    a.Kill();
    h.RunFrames(60);
    // A plain kill leaves the value where it was, 15 of 60 frames in, and skips the callback.
    EXPECT_NEAR(value, 0.25f, 1e-4);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.IsActive());
    a.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);

    Tween b = FadeTo(2.f, 1.f).OnComplete([this] { ++completions; });
    h.RunFrames(15);
    // Killing with completion jumps to the end value and runs the callback at once, with no
    // further frame.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 2.f);
    EXPECT_EQ(completions, 1);

    // Only its address matters: it serves as a tag that groups tweens for IsTweening and Kill.
    int key = 0;
    FadeTo(3.f, 1.f).SetTarget(&key);
    FadeTo(3.f, 1.f).SetTarget(&key);
    Tween other = FadeTo(3.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::Kill(&key), 2);
    EXPECT_FALSE(Tweens::IsTweening(&key));
    EXPECT_TRUE(other.IsActive());
}

TEST_F(ValueTweens, RestartInCompletionRepeatsWithTheDelayAndRewindPutsTheStartBack) {
    int starts = 0;
    Tween bob = FadeTo(0.4f, 0.25f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo);
    // The callback keeps its own copy of the handle, so it is attached in a second statement, once
    // bob holds a tween. The lambda is mutable because captured copies are otherwise const.
    bob.OnStart([&] { ++starts; }).OnComplete([&, bob]() mutable {
        ++completions;
        bob.Restart(true);
    });
    h.RunFrames(60);  // delay 0.5 + two loops of 0.25
    EXPECT_EQ(completions, 1);
    // Restarting from inside the completion callback keeps the tween alive past the point where it
    // would have been dropped.
    EXPECT_TRUE(bob.IsActive());
    h.RunFrames(30);  // in the delay again: the value stays at the start
    EXPECT_NEAR(value, 0.f, 1e-5);
    h.RunFrames(15);
    EXPECT_NEAR(value, 0.4f, 1e-4);
    // OnStart belongs to the first run; the restart did not call it again.
    EXPECT_EQ(starts, 1);

    // Rewind writes the start value back before the kill, which by itself would leave 0.4 in
    // place.
    bob.Rewind();
    bob.Kill();
    EXPECT_FLOAT_EQ(value, 0.f);
    h.RunFrames(120);
    EXPECT_EQ(completions, 1);  // the second run was killed, not completed
}

TEST_F(ValueTweens, StartUpdateAndCompletionCallbacksRunInOrderInLaterFrames) {
    std::vector<std::string> calls;
    FadeTo(1.f, 2.f / 60.f)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnUpdate([&] { calls.push_back("update"); })
                  .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_TRUE(calls.empty());
    h.RunFrames(3);
    // The start and the first update share a frame, and the second update comes just before
    // completion. The third frame adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete"}));
}

TEST_F(ValueTweens, MaterialTweensEndQuietlyWhenTheMaterialIsGone) {
    auto mat = std::make_shared<FakeMaterial>();
    Tweens::MaterialFade(mat, "_TintColor", 0.f, 1.f).SetEase(Ease::Linear).OnComplete([this] {
        ++completions;
    });
    Tweens::MaterialFloat(mat, "_Alpha_Slider", 0.f, 1.f).SetEase(Ease::Linear);
    Tweens::MaterialOffset(mat, "_eye", Vector2(0.18f, -0.08f), 1.f).SetEase(Ease::Linear);
    h.RunFrames(30);
    EXPECT_NEAR(mat->tint.a, 0.5f, 1e-4);
    // A fade changes alpha alone, so red keeps its 1.
    EXPECT_FLOAT_EQ(mat->tint.r, 1.f);
    EXPECT_NEAR(mat->alphaSlider, 0.5f, 1e-4);
    EXPECT_NEAR(mat->eye.x, 0.09f, 1e-4);
    EXPECT_TRUE(Tweens::IsTweening(mat.get()));
    // The raw pointer identifies the material, and the three tweens on it count as one kind.
    EXPECT_EQ(Tweens::Kill(mat.get(), false, TweenKind::Material), 3);

    Tweens::MaterialColor(mat, "_TintColor", Color(0, 0, 0, 0), 1.f).OnComplete([this] { ++completions; });
    // Drops the only owner. A tween that kept the material alive would run to its end within the
    // 90 frames and raise completions.
    mat.reset();
    h.RunFrames(90);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(ValueTweens, DefaultEaseIsAnEaseOutAndInitRestoresIt) {
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::Init();
    // Not made with FadeTo, which sets its own ease and would hide the default.
    Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f);
    h.RunFrames(30);
    EXPECT_NEAR(value, EaseValue(kDefaultEase, 0.5f), 1e-4);
    // Linear would give 0.5 here, so a larger value shows that Init undid the setting above.
    EXPECT_GT(value, 0.5f);
}

TEST(TweensWithoutEngine, StartingATweenLogsAndGivesAnInactiveHandle) {
    LogCapture log;
    float v = 0;
    Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    EXPECT_FALSE(t.IsActive());
    // A handle that never got a tween accepts calls and ignores them.
    t.Kill(true);
    EXPECT_TRUE(log.Contains("error: Tweens: no engine"));
}
