/*
 * Pins the order in which components receive their callbacks, from being added to being destroyed.
 * A recording component appends each callback to a list that the fixture publishes through a
 * global pointer, and the tests compare that list after stepping the harness by whole frames. They
 * also cover deferred destruction, quitting and exceptions. Frames last 1/60 s and fixed steps
 * 0.02 s, so expected lists depend on how many frames have run.
 */
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {

// Null outside a running test, and then Note records nothing.
std::vector<std::string>* g_steps = nullptr;

struct Recorder : Component {
    std::string tag = "r";
    void Note(const char* s) { if (g_steps) g_steps->push_back(tag + ":" + s); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

struct Quiet : Component {};  // overrides nothing: never ticks

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_steps = &steps; }
    // Runs before the members are destroyed, so callbacks raised while the harness goes away are
    // not recorded.
    void TearDown() override { g_steps = nullptr; }
    std::vector<std::string> steps;
    EngineHarness h;
};

}  // namespace

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddStartBeforeFirstUpdate) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(steps, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    steps.clear();
    h.RunFrames(1);
    // One 1/60 s frame holds no 0.02 s fixed step yet.
    EXPECT_EQ(steps, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
    steps.clear();
    // Two frames add up to about 0.033 s, which holds one 0.02 s step, so FixedUpdate now runs
    // once, ahead of Update.
    h.RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
    SceneObject* o = SceneObject::Create("A");
    // Has to come before AddComponent, which would otherwise run Awake at once.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    h.RunFrames(2);
    EXPECT_TRUE(steps.empty());
    o->SetActive(true);
    EXPECT_EQ(steps, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    o->SetActive(false);
    EXPECT_EQ(steps.back(), "r:OnDisable");
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentStopsTicking) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C");
    child->GetTransform()->SetParent(parent->GetTransform());
    auto* r = child->AddComponent<Recorder>();
    h.RunFrames(1);
    steps.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(steps, (std::vector<std::string>{"r:OnDisable"}));
    // Switching the parent back on enables the child's component again; its callbacks are cleared
    // from the list so that the single OnDisable below can only come from SetEnabled.
    parent->SetActive(true);
    steps.clear();
    r->SetEnabled(false);
    h.RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    Ref<SceneObject> ro(o);
    Ref<Recorder> rr(r);
    h.RunFrames(1);
    steps.clear();
    SceneObject::Destroy(o);
    EXPECT_TRUE(ro);  // still there for the rest of the frame
    EXPECT_EQ(o->GetComponent<Recorder>(), r);
    h.RunFrames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    // The doomed object still gets a full frame of ticks before OnDisable and OnDestroy. This is
    // the second frame, so one fixed step is due in it.
    EXPECT_EQ(steps, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyImmediateEmptiesRefsAtOnceAndDestroysChildren) {
    SceneObject* p = SceneObject::Create("P");
    SceneObject* c = SceneObject::Create("C");
    c->GetTransform()->SetParent(p->GetTransform());
    Ref<SceneObject> rc(c);
    // No frame runs between this call and the checks, so the parent and its child must be gone
    // when it returns.
    SceneObject::DestroyImmediate(p);
    EXPECT_FALSE(rc);
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsInGameTime) {
    SceneObject* o = SceneObject::Create("A");
    Ref<SceneObject> r(o);
    SceneObject::Destroy(o, 0.5f);
    // Half a second is 30 frames. After 29 the object must still exist and after 31 it must be
    // gone; frame 30 itself, where rounding could tip the sum either way, is not checked.
    h.RunFrames(29);
    EXPECT_TRUE(r);
    h.RunFrames(2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : Component {
        bool added = false;
        void Update() override {
            // The flag limits this to one Recorder. It is added in the middle of the update pass,
            // so Awake and OnEnable run at once while Start and Update wait for the next frame.
            if (!added) { added = true; Owner()->AddComponent<Recorder>(); }
        }
    };
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Adder>();
    h.RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    steps.clear();
    h.RunFrames(1);
    // A fixed step is also due in this second frame, so Start has to precede FixedUpdate as well
    // as Update.
    EXPECT_EQ(steps.front(), "r:Start");
}

TEST_F(Lifecycle, QuitReachesEveryLiveComponentOnce) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Recorder>()->tag = "a";
    SceneObject* b = SceneObject::Create("B");
    b->AddComponent<Recorder>()->tag = "b";
    // Objects kept across scene loads must hear the quit too.
    b->DontDestroyOnLoad();
    steps.clear();
    h.engine.SendApplicationQuit();
    // The repeated call must add nothing to the list.
    h.engine.SendApplicationQuit();
    EXPECT_EQ(steps, (std::vector<std::string>{"a:Quit", "b:Quit"}));
}

TEST_F(Lifecycle, OnlyOverridingClassesTick) {
    EXPECT_EQ(TicksOf<Quiet>(), kTickNone);
    // Awake, Start and the enable callbacks do not count as ticks, though Recorder overrides them
    // as well.
    EXPECT_EQ(TicksOf<Recorder>(), kTickUpdate | kTickFixedUpdate | kTickLateUpdate);
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    SceneObject::Create("T")->AddComponent<Thrower>();
    SceneObject::Create("R")->AddComponent<Recorder>();
    h.RunFrames(1);
    // The exception must end up in the log instead of leaving RunFrames, and the other object's
    // Update must still be recorded.
    EXPECT_TRUE(h.log.Contains("error: Update of"));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "r:Update"), steps.end());
}
