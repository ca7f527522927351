// The single-finger gesture recogniser: which events a press, a hold, a
// move and a release raise, in order, and when touches are ignored.
#include "support/EngineHarness.h"

#include "characters/touch/PellumTouch.h"
#include "characters/touch/TouchTypes.h"

#include "game/RuntimeGlobalValue_C.h"
#include "ui/UICompatibility.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvane::indiegame::PellumTouch;
using Events = std::vector<std::string>;

// Drives one recogniser from made-up touches: Push queues an event, Frames lets the engine deliver
// it, and the handler writes the name of each raised event into seen. The screen is 800 wide here,
// so x below 400 is the left side, and 60 frames make one second.
class PellumTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        orvane::indiegame::RegisterTouchTypes();
        h.engine.AddSystem(&input);
        h.engine.AddSystem(&physics);
        engine::Input::SetScreenSize({800, 600});
        touch = engine::SceneObject::Create("Touch")->AddComponent<PellumTouch>();
        PellumTouch::On_Touch += handler;
    }
    // On_Touch belongs to the class and outlives the fixture, while handler captures this, so it
    // must be taken off before the fixture goes. The two systems are declared after h and so are
    // destroyed before it; removing them here leaves the engine no pointer to a dead system.
    void TearDown() override {
        PellumTouch::On_Touch -= handler;
        h.engine.RemoveSystem(&physics);
        h.engine.RemoveSystem(&input);
        engine::Input::Reset();
    }
    // The event waits in Input until the next frame runs, so a test sees its effect after calling
    // Frames.
    static void Push(engine::InputEvent::Kind kind, float x, float y, int finger = 0) {
        engine::InputEvent e;
        e.kind = kind;
        e.id = finger;
        e.position = {x, y};
        engine::Input::Push(e);
    }
    void Down(float x, float y, int finger = 0) { Push(engine::InputEvent::Kind::TouchDown, x, y, finger); }
    void MoveTo(float x, float y, int finger = 0) { Push(engine::InputEvent::Kind::TouchMove, x, y, finger); }
    void Up(float x, float y, int finger = 0) { Push(engine::InputEvent::Kind::TouchUp, x, y, finger); }
    // The events raised during the next n frames.
    Events Frames(int n) {
        // Clearing first means the result holds this call's events alone; a test that ignores a
        // result also drops those events.
        seen.clear();
        h.RunFrames(n);
        return seen;
    }

    testing_support::EngineHarness h;
    engine::InputSystem input;
    engine::PhysicsSystem physics;
    PellumTouch* touch = nullptr;
    Events seen;
    PellumTouch::Handler handler{[this](PellumTouch::TouchType t, const engine::Touch&) {
        seen.push_back(PellumTouch::TouchTypeName(t));
    }};
};

TEST_F(PellumTouchTest, AShortPressAndReleaseIsATapOnItsSide) {
    Down(100, 300);
    EXPECT_EQ(Frames(1), (Events{"Down", "DownLeft"}));
    EXPECT_EQ(Frames(17), Events{}) << "held still for less than a second: nothing";
    // The release is handled 18 frames after the press, at 0.3 seconds, well inside the one-second
    // limit for a tap.
    Up(105, 300);
    EXPECT_EQ(Frames(1), (Events{"Tap", "TapLeft", "Up", "UpLeft"})) << "5 pixels is within the swipe threshold";
    EXPECT_EQ(h.log.Count("RaiseEvent:"), 6) << "every event is logged as a warning";
    EXPECT_TRUE(h.log.Contains("warning: RaiseEvent:TapLeft"));
}

TEST_F(PellumTouchTest, HoldingStillPastLongTapTimeRaisesLongTapEveryFrameAndNoTap) {
    Down(700, 300);
    EXPECT_EQ(Frames(1), (Events{"Down", "DownRight"}));
    // The frame that handles the press starts the clock, so these 60 frames end at exactly 1.0
    // seconds. The next 59 lie past it and raise two events each: 118.
    EXPECT_EQ(Frames(60), Events{}) << "up to exactly one second held, no long tap yet";
    Events hold = Frames(59);
    ASSERT_EQ(hold.size(), 118u) << "one pair per stationary frame after the first second";
    for (size_t i = 0; i < hold.size(); i += 2) {
        EXPECT_EQ(hold[i], "LongTap");
        EXPECT_EQ(hold[i + 1], "LongTapRight");
    }
    Up(700, 300);
    EXPECT_EQ(Frames(1), (Events{"Up", "UpRight"}));
}

TEST_F(PellumTouchTest, AReleaseAfterExactlyLongTapTimeIsNeitherTapNorLongTap) {
    Down(100, 300);
    Frames(1);
    // With 59 frames here, the release is handled on the 60th, at exactly 1.0 seconds. A tap needs
    // less than that and a long tap needs more, so only the Up pair remains.
    EXPECT_EQ(Frames(59), Events{});
    Up(100, 300);
    EXPECT_EQ(Frames(1), (Events{"Up", "UpLeft"}));
}

TEST_F(PellumTouchTest, ReleasesFarFromThePressAreSwipesByTheirDirection) {
    // Offsets from the press at (200, 300), with y growing upwards. A swipe needs more than 10
    // pixels of travel and a direction whose dot product with its nearest axis is at least 0.85:
    // (50, 70) is 86.0 long and 70 / 86.0 = 0.814, too far off.
    struct Case {
        float dx, dy;
        const char* swipe;  // nullptr: no swipe event, only the Up events
    };
    const Case cases[] = {
        {11, 0, "SwipeRight"},  // just past the 10-pixel threshold, so no Tap
        {-60, 0, "SwipeLeft"},
        {0, 80, "SwipeUp"},
        {5, -80, "SwipeDown"},
        {40, 70, "SwipeUp"},  // 29.7 degrees off vertical: dot 0.868 >= 0.85
        {50, 70, nullptr},    // 35.5 degrees off vertical: below the tolerance
        {40, 40, nullptr},    // exactly 45 degrees: horizontal, dot 0.707
        {-40, -40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Down(200, 300);
        Frames(6);
        Up(200 + c.dx, 300 + c.dy);
        Events want;
        if (c.swipe) want.push_back(c.swipe);
        want.push_back("Up");
        want.push_back(200 + c.dx < 400 ? "UpLeft" : "UpRight");
        EXPECT_EQ(Frames(1), want);
    }
}

TEST_F(PellumTouchTest, MovingRaisesMoveInEachFrameItMoves) {
    Down(100, 100);
    Frames(1);
    MoveTo(120, 100);
    EXPECT_EQ(Frames(1), Events{"Move"});
    EXPECT_EQ(Frames(1), Events{}) << "a still frame in between raises nothing";
    MoveTo(140, 100);
    EXPECT_EQ(Frames(1), Events{"Move"});
}

TEST_F(PellumTouchTest, ThePressAtHalfTheScreenWidthCountsAsRight) {
    Down(400, 300);
    EXPECT_EQ(Frames(1), (Events{"Down", "DownRight"}));
}

TEST_F(PellumTouchTest, TwoFingersRaiseNothingAndKeepTheGestureOpen) {
    Down(100, 300, 0);
    Frames(1);
    Down(600, 300, 1);
    EXPECT_EQ(Frames(1), Events{});
    // Lifting the second finger leaves one touch again, but must not close the first finger's
    // gesture: its own release, 3 frames after the press, still counts as a tap.
    Up(600, 300, 1);
    Frames(1);
    EXPECT_TRUE(touch->gestureBegin);
    Up(100, 300, 0);
    EXPECT_EQ(Frames(1), (Events{"Tap", "TapLeft", "Up", "UpLeft"}));
}

TEST_F(PellumTouchTest, DisabledInputStopsRecognitionAndTheOldPressResumes) {
    Down(100, 300);
    Frames(1);
    pellum::common::RuntimeGlobalValue_C::DisableInputEvent(true);
    EXPECT_FALSE(touch->Enabled());
    // 70 frames pass unheard with the finger down. The press time is kept, so the first enabled
    // frame finds it 71 frames old, past the 60 of a long tap.
    EXPECT_EQ(Frames(70), Events{});
    pellum::common::RuntimeGlobalValue_C::DisableInputEvent(false);
    EXPECT_TRUE(touch->Enabled());
    EXPECT_EQ(Frames(1), (Events{"LongTap", "LongTapLeft"})) << "the press time is the old one";
}

TEST_F(PellumTouchTest, WithUiCompatibilityTouchesOverAUiObjectAreIgnored) {
    auto* uiCam = engine::SceneObject::Create("UICamera");
    uiCam->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = uiCam->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    auto* panel = engine::SceneObject::Create("Panel");
    panel->SetLayer(5);
    panel->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.1f};
    touch->uiLayers = 1 << 5;
    touch->uiCameras.emplace_back(cam);

    orvane::indiegame::UICompatibility::SetCompatibility(true);
    ASSERT_TRUE(touch->uiCompatible) << "the screens' switch reaches the recogniser";
    // The camera's picture is the window's (1280 x 720 headless): its middle is over the panel.
    Down(640, 360);
    EXPECT_EQ(Frames(1), Events{});
    Up(640, 360);
    Frames(1);
    Down(20, 20);
    EXPECT_EQ(Frames(1), (Events{"Down", "DownLeft"})) << "a corner misses it";
    Up(20, 20);
    Frames(1);

    // The same point over the same panel counts once the switch is off, so it was the switch and
    // not the panel alone that held the press back.
    orvane::indiegame::UICompatibility::SetCompatibility(false);
    Down(640, 360);
    EXPECT_EQ(Frames(1), (Events{"Down", "DownRight"}));
}

}  // namespace
