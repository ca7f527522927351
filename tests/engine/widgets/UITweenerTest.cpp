/*
 * Plays tweens on scene objects for a known number of frames and compares the resulting alpha,
 * position or scale with the value that time should give. Frame counts stand for time at 60 per
 * second, so 45 frames are 0.75 seconds. Midway values get a tolerance, while end values are
 * compared exactly, because a finished tween must land on its target and not merely near it.
 */
#include "WidgetTestKit.h"

#include "engine/core/Time.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UITweener.h"

using namespace engine;

namespace {

class Tweeners : public widget_test::WidgetTest {};

// 60 frames per second in headless runs.
constexpr int kSecond = 60;

TEST_F(Tweeners, AnAlphaFadePlaysForwardThenTheSameFadeInReverse) {
    SceneObject* logo = Make("logoLabel");
    auto* w = logo->AddComponent<Sprite>();
    auto* t = logo->AddComponent<UITweenAlpha>();
    t->from = 0;
    t->to = 1;
    t->duration = 1.5f;
    std::vector<std::string> events;
    // The direction is read while the callback runs, so one handler can tell the end of the fade
    // in from the end of the fade out.
    t->onFinished.Connect([&](UITweener* tw) { events.push_back(tw->PlaysForward() ? "in" : "out"); });
    t->ResetToBeginning();
    // No frame has run yet: ResetToBeginning() writes the start value to the widget itself.
    EXPECT_EQ(w->Alpha(), 0.f);
    t->PlayForward();
    Frames(45);
    EXPECT_NEAR(w->Alpha(), 0.5f, 0.02f);
    // The fade takes 1.5 * 60 = 90 frames; 45 + 46 = 91 goes one past that, so rounding in the
    // summed time cannot leave it unfinished.
    Frames(46);
    EXPECT_EQ(w->Alpha(), 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"in"}));
    EXPECT_FALSE(t->IsPlaying());

    t->PlayReverse();
    Frames(kSecond * 3 / 4);
    EXPECT_NEAR(w->Alpha(), 0.5f, 0.02f);
    Frames(kSecond);
    EXPECT_EQ(w->Alpha(), 0.f);
    EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
}

TEST_F(Tweeners, BeginMovesAndScalesToATargetAndCallsOneShotCallbacksOnce) {
    SceneObject* bubble = Make("bubble", nullptr, {10, 20});
    bubble->GetTransform()->SetLocalScale(Vector3::Zero());
    int finished = 0;
    // Begin() is given a target only and starts from where the object is. Half of the 0.5 seconds
    // is 15 frames, when x is (10 + 135) / 2 = 72.5.
    auto* move = UITweenPosition::Begin(bubble, 0.5f, {135, -30, 0});
    auto* grow = UITweenScale::Begin(bubble, 0.5f, Vector3::One());
    grow->AddOnFinished([&] { ++finished; });
    Frames(15);
    Vector3 p = bubble->GetTransform()->LocalPosition();
    EXPECT_NEAR(p.x, 72.5f, 1.f);
    EXPECT_NEAR(bubble->GetTransform()->LocalScale().x, 0.5f, 0.04f);
    Frames(20);
    EXPECT_EQ(bubble->GetTransform()->LocalPosition().x, 135.f);
    EXPECT_EQ(bubble->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(move->IsPlaying());
    grow->PlayReverse();
    // Longer than the 30 frames the way back needs, so the tween does finish a second time without
    // calling the callback again.
    Frames(40);
    EXPECT_EQ(finished, 1) << "one-shot callbacks are gone after firing";
}

TEST_F(Tweeners, RealTimeTweensRunWhileTheGameIsPausedAndGameTimeOnesWait) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b");
    auto* ta = UITweenPosition::Begin(a, 1, {100, 0, 0});
    ta->ignoreTimeScale = true;
    UITweenPosition::Begin(b, 1, {100, 0, 0});
    Time::SetTimeScale(0);
    // Half a second of a one-second tween: the one that ignores the time scale is at 50, the other
    // has not left 0.
    Frames(kSecond / 2);
    EXPECT_NEAR(a->GetTransform()->LocalPosition().x, 50, 2);
    EXPECT_EQ(b->GetTransform()->LocalPosition().x, 0);
    // The scale is set through a static call and not on the fixture, so the test puts it back to
    // normal.
    Time::SetTimeScale(1);
}

TEST_F(Tweeners, DelaysLoopsAndPingPong) {
    struct Case {
        int style;
        float delay;
        int frames;
        float x;
    };
    // No duration is set, so the numbers rest on a default of one second. After 75 frames, 1.25
    // seconds, Loop is at 0.25 of a new run and gives 25, while PingPong has come back from 100 to
    // 75.
    const Case cases[] = {
        {UITweener::Once, 0.5f, 15, 0},      // still waiting out the delay
        {UITweener::Once, 0.5f, 60, 50},     // half way after the delay
        {UITweener::Loop, 0, 75, 25},        // 1.25 s: a quarter into the second run
        {UITweener::PingPong, 0, 75, 75},    // on the way back
        {UITweener::PingPong, 0, 135, 25},   // 2.25 s: back, then a quarter back out
    };
    for (const Case& c : cases) {
        SceneObject* o = Make("o");
        auto* t = o->AddComponent<UITweenPosition>();
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->style = c.style;
        t->delay = c.delay;
        t->PlayForward();
        Frames(c.frames);
        EXPECT_NEAR(o->GetTransform()->LocalPosition().x, c.x, 2.f) << c.style << " after " << c.frames;
        SceneObject::DestroyImmediate(o);
    }
}

TEST_F(Tweeners, AutoPlayStartsFromTheBeginningEachTimeTheObjectShows) {
    SceneObject* card = Make("card");
    // Hidden before the tween is added, so the range and autoPlay are in place by the time the
    // object first shows.
    card->SetActive(false);
    auto* t = card->AddComponent<UITweenScale>();
    t->from = {1, 0, 1};
    t->to = {1, 1, 1};
    t->duration = 0.5f;
    t->autoPlay = true;
    card->SetActive(true);
    Frames(kSecond);
    EXPECT_EQ(card->GetTransform()->LocalScale().y, 1.f);
    card->SetActive(false);
    card->SetActive(true);
    // Hiding and showing is enough to rewind to the start value, with no frame in between.
    EXPECT_EQ(card->GetTransform()->LocalScale().y, 0.f);
}

}  // namespace
