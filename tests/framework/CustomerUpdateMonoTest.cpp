/*
 * Exercises the hub object that runs subscribed actions each frame, at fixed steps and late in the
 * frame, and that fires one-shot timers. The fixture registers the component types, fetches the
 * hub and records calls in a Recorder, while the harness advances frames. Frame counts stand for
 * time throughout: 30 frames are half a second, so one frame is 1/60 s. The last test stands apart
 * from the hub and covers keeping an object alive across a scene load.
 */
#include "framework/CustomerUpdateMono.h"
#include "framework/FrameworkTypes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::SceneObject;
using pellum::common::CustomerUpdateMono;
using pellum::common::DontDestroy;

namespace {

using Action = CustomerUpdateMono::Action;

// Actions bind to this object by address, so it must stay in place while it is subscribed. As a
// fixture member it does.
struct Recorder {
    std::vector<std::string> calls;
    void Tick() { calls.push_back("tick"); }
    void Late() { calls.push_back("late"); }
    void Fixed() { calls.push_back("fixed"); }
};

class HubTest : public ::testing::Test {
protected:
    // Types are registered before the hub is fetched, since the first Instance call creates the
    // component. A failed assertion here also makes the framework skip the test body, so the tests
    // use hub without checking it.
    void SetUp() override {
        pellum::common::RegisterFrameworkTypes();
        hub = CustomerUpdateMono::Instance();
        ASSERT_NE(hub, nullptr);
    }
    // This runs while the harness is still alive, because fixture members are destroyed only after
    // TearDown. It keeps the next test from receiving a hub that belonged to this one.
    void TearDown() override { pellum::common::ResetComponentSingletonsForTests(); }

    // Each comparison adds 1 or 0 to the total.
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& c : rec.calls) n += c == what;
        return n;
    }

    testing_support::EngineHarness h;
    CustomerUpdateMono* hub = nullptr;
    Recorder rec;
};

}  // namespace

TEST_F(HubTest, IsCreatedOnDemandAsANamedObject) {
    EXPECT_EQ(hub->Owner()->Name(), "Singleton of pellum.common.CustomerUpdateMono");
    EXPECT_EQ(CustomerUpdateMono::Instance(), hub);
}

// The late action is subscribed first on purpose, so the expected order can only come from the
// frame phases and not from the order of subscription.
TEST_F(HubTest, ListsRunEachFrameInOrderUpdateBeforeLate) {
    hub->SubscribeLateUpdate(Action(&rec, &Recorder::Late));
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    h.RunFrames(2);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"tick", "late", "tick", "late"}));
}

TEST_F(HubTest, TwiceSubscribedRunsTwiceAndAFreshActionUnsubscribesOne) {
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    h.RunFrames(1);
    EXPECT_EQ(Count("tick"), 2);
    // A newly built Action equals the subscribed one because it has the same object and method, so
    // callers need not keep the original. One matching entry is removed and the other stays.
    hub->Unsubscribe(Action(&rec, &Recorder::Tick));
    rec.calls.clear();
    h.RunFrames(1);
    EXPECT_EQ(Count("tick"), 1);
}

TEST_F(HubTest, EmptyAndUnknownActionsLeaveTheListsUnchanged) {
    hub->Subscribe(Action());
    hub->SubscribeFixedUpdate(Action());
    hub->SubscribeLateUpdate(Action());
    EXPECT_EQ(hub->UpdateCount() + hub->FixedUpdateCount() + hub->LateUpdateCount(), 0u);
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    // Neither removal finds a match: Late was never in the update list, and Tick is in the update
    // list but not in the late one. The lists are independent, so the single entry survives.
    hub->Unsubscribe(Action(&rec, &Recorder::Late));
    hub->UnsubscribeLateUpdate(Action(&rec, &Recorder::Tick));
    EXPECT_EQ(hub->UpdateCount(), 1u);
}

TEST_F(HubTest, FixedListRunsOnFixedStepsAndNotAtTimeScaleZero) {
    hub->SubscribeFixedUpdate(Action(&rec, &Recorder::Fixed));
    h.RunFrames(30);  // half a second: 25 steps of 0.02 s
    // The threshold is below the expected 25 to allow for rounding when frame times are gathered
    // into fixed steps.
    EXPECT_GT(Count("fixed"), 20);
    rec.calls.clear();
    engine::Time::SetTimeScale(0);
    h.RunFrames(30);
    EXPECT_EQ(Count("fixed"), 0);
}

// An action that edits the list while it is being called must not disturb the current pass. In the
// first frame only "self" runs, although Tick was added during it. In the second frame self is
// gone and Tick runs.
TEST_F(HubTest, ChangesDuringACallTakeEffectOnTheNextCall) {
    Action self;
    // The variable is declared first and then assigned, so the lambda can capture it by reference
    // and name itself when unsubscribing. A lambda has no object and method to compare, so removal
    // works only with the same Action value or a copy of it.
    self = Action([&] {
        rec.calls.push_back("self");
        hub->Unsubscribe(self);
        hub->Subscribe(Action(&rec, &Recorder::Tick));
    });
    hub->Subscribe(self);
    h.RunFrames(1);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"self"});
    h.RunFrames(1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"self", "tick"}));
}

TEST_F(HubTest, AThrowingActionEndsThatFramesCallsOfItsList) {
    // The counter allows one throw. On the second frame it is already 0, so the action returns
    // normally and Tick, which is behind it in the list, gets its turn.
    int throwsLeft = 1;
    hub->Subscribe(Action([&] {
        if (throwsLeft-- > 0) throw std::runtime_error("broken action");
    }));
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    h.RunFrames(1);
    EXPECT_EQ(Count("tick"), 0);
    EXPECT_TRUE(h.log.Contains("broken action"));
    h.RunFrames(1);
    EXPECT_EQ(Count("tick"), 1);
}

TEST_F(HubTest, TimerFiresOnceAfterItsGameTimeDelay) {
    int fired = 0;
    hub->SetTimer(0.5f, [&] { ++fired; });
    // 25 frames are about 0.42 s, short of the 0.5 s delay. Ten more bring the total to about 0.58
    // s, past it.
    h.RunFrames(25);
    EXPECT_EQ(fired, 0);
    h.RunFrames(10);
    EXPECT_EQ(fired, 1);
    h.RunFrames(60);
    EXPECT_EQ(fired, 1) << "a timer does not repeat";
}

TEST_F(HubTest, CancelledTimerNeverFiresAndOddCancelsAreHarmless) {
    int fired = 0;
    engine::RoutineHandle t = hub->SetTimer(0.1f, [&] { ++fired; });
    // Two frames are about 0.03 s, so the 0.1 s timer is still waiting when it is cancelled.
    h.RunFrames(2);
    hub->CancelTimer(t);
    h.RunFrames(30);
    EXPECT_EQ(fired, 0);
    hub->CancelTimer(t);                       // already ended
    hub->CancelTimer(engine::RoutineHandle{});  // empty
    // This timer is left to fire before its handle is cancelled, so the count of 1 comes from it
    // alone.
    engine::RoutineHandle done = hub->SetTimer(0.f, [&] { ++fired; });
    h.RunFrames(2);
    hub->CancelTimer(done);
    EXPECT_EQ(fired, 1);
}

TEST_F(HubTest, RealTimeTimerRunsAtTimeScaleZeroGameTimeTimerWaits) {
    int real = 0, game = 0;
    engine::Time::SetTimeScale(0);
    // The last argument selects real time. At scale 0 game time stands still, so after 30 frames,
    // well over 0.2 s, only this timer has fired.
    hub->SetTimer(0.2f, [&] { ++real; }, true);
    hub->SetTimer(0.2f, [&] { ++game; }, false);
    h.RunFrames(30);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    engine::Time::SetTimeScale(1);
    // The waiting timer was not lost: once the scale is back at 1, another half second completes
    // its delay.
    h.RunFrames(30);
    EXPECT_EQ(game, 1);
}

// Callers can rely on SetTimer returning before the callback runs, even with no delay to wait for.
// A negative delay behaves like zero.
TEST_F(HubTest, ZeroOrNegativeDelayStillWaitsOneRoutinePass) {
    for (float delay : {0.f, -1.f}) {
        int fired = 0;
        hub->SetTimer(delay, [&] { ++fired; });
        EXPECT_EQ(fired, 0) << "delay " << delay << ": not called at once";
        h.RunFrames(1);
        EXPECT_EQ(fired, 1) << "delay " << delay;
    }
}

// The routine still runs to its end, so the handle stops reporting it as running and nothing is
// logged.
TEST_F(HubTest, EmptyCallbackEndsTheTimerWithoutACall) {
    engine::RoutineHandle t = hub->SetTimer(0.f, nullptr);
    h.RunFrames(2);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(h.log.Contains("error"));
}

// The timer routine is static and needs no hub, so its lifetime can be tied to whichever component
// starts it.
TEST_F(HubTest, OnSetTimerCanBeStartedByAnotherHost) {
    struct Host : engine::Component {};
    auto* host = SceneObject::Create("Host")->AddComponent<Host>();
    int fired = 0;
    engine::RoutineHandle t = host->StartRoutine(CustomerUpdateMono::OnSetTimer(0.1f, [&] { ++fired; }));
    EXPECT_TRUE(t.IsRunning());
    h.RunFrames(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(HubTest, DestroyingTheHubDropsTimersAndSubscriptions) {
    int fired = 0;
    hub->SetTimer(0.1f, [&] { ++fired; });
    hub->Subscribe(Action(&rec, &Recorder::Tick));
    SceneObject::Destroy(hub->Owner());
    // Tick may still run during this frame, which is why the recorder is cleared before counting
    // what comes after.
    h.RunFrames(1);  // the destroy takes effect at the end of this frame
    rec.calls.clear();
    // Twenty frames are about 0.33 s, more than three times the timer's delay, so a surviving
    // timer would have shown itself.
    h.RunFrames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(rec.calls.empty());
    // Asking again after the destruction creates a new hub, which starts empty and does not
    // inherit the old subscriptions.
    CustomerUpdateMono* fresh = CustomerUpdateMono::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->UpdateCount(), 0u);
}

// Both objects are roots of the same scene and differ only in the component, so the component must
// be what decides which one survives.
TEST(DontDestroy, KeepsItsObjectAcrossASingleSceneLoad) {
    testing_support::EngineHarness h;
    pellum::common::RegisterFrameworkTypes();
    h.AddScene("A", R"({"name":"A","roots":[{"name":"Keeper","components":[{"type":"pellum.common.DontDestroy"}]},{"name":"Plain"}]})");
    h.AddScene("B", R"({"name":"B","roots":[]})");
    engine::SceneManager::LoadScene("A");
    // Ref tests false once its object is destroyed, so it can be checked after the load, where a
    // raw pointer could dangle.
    engine::Ref<SceneObject> keeper(SceneObject::Find("Keeper"));
    engine::Ref<SceneObject> plain(SceneObject::Find("Plain"));
    ASSERT_TRUE(keeper);
    engine::SceneManager::LoadScene("B");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(plain);
}
