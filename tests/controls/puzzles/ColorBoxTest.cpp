// Colour boxes: reading the record, the alignment check, the push cone and
// the push, the saturating merge and what it does to box switches.
#include "PuzzleHarness.h"

#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/SwitchBase_Control.h"

#include "characters/AnimationController.h"
#include "characters/PlayerState.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;

// The collider is looked up on the object that owns colorMesh, which need not be the box's own
// object. The result is not checked here and the caller dereferences it at once, so the template
// has to keep a BoxCollider beside that mesh.
engine::BoxCollider* Solid(ColorBox_Control* box) {
    return box->colorMesh->Owner()->GetComponent<engine::BoxCollider>();
}

// PushAxis takes a position in the box's local space. It answers 'z' when |x| is under a tenth of
// size.x, otherwise 'x' when |z| is under a tenth of size.z, otherwise 0. The limits are strict:
// with a width of 2, an x of 0.19 passes and 0.2 does not.
TEST(ColorBoxRules, AlignmentTestsLocalXBeforeZAtATenthOfTheSize) {
    struct Case {
        engine::Vector3 local;
        // The axis she may push along, or 0 when she is square to no face.
        char axis;
    };
    const engine::Vector3 size{2, 1, 1};  // 10 %: 0.2 across x, 0.1 across z
    const Case cases[] = {
        {{0.19f, 0, -1}, 'z'},   // in front, centred in x
        {{-0.19f, 0, 1}, 'z'},   // behind
        {{0.2f, 0, -1}, 0},      // 10 % exactly is off centre
        {{1.2f, 0, 0.09f}, 'x'}, // at the right face, centred in z
        {{1.2f, 0, 0.1f}, 0},
        {{0.1f, 0, 0.05f}, 'z'}, // both centred: x is tested first
        {{1.2f, 0, 0.8f}, 0},    // at a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.z);
        EXPECT_EQ(ColorBox_Control::PushAxis(c.local, size), c.axis);
    }
}

// The first argument is a heading in degrees, the second the push direction. The heading may be
// negative or run up to 360, so the difference has to be wrapped before it is compared. Exactly 30
// is already outside.
TEST(ColorBoxRules, TheJoystickMustPointWithinThirtyDegreesOfThePush) {
    const engine::Vector3 north{0, 0, 1};
    EXPECT_TRUE(ColorBox_Control::InPushCone(0, north));
    EXPECT_TRUE(ColorBox_Control::InPushCone(29, north));
    EXPECT_TRUE(ColorBox_Control::InPushCone(-29, north));
    EXPECT_FALSE(ColorBox_Control::InPushCone(30, north));
    EXPECT_TRUE(ColorBox_Control::InPushCone(331, north)) << "331 is 29 degrees the other way";
    // 329 wraps to -31, one degree beyond the cone.
    EXPECT_FALSE(ColorBox_Control::InPushCone(329, north));
    // Pushing along +x corresponds to a heading of 90, so headings grow from +z towards +x, and
    // 119.5 is 29.5 off.
    EXPECT_TRUE(ColorBox_Control::InPushCone(90 + 29.5f, {1, 0, 0}));
    // Measured in three dimensions this direction would be about 79 degrees away from north;
    // flattened to the ground it is exactly north.
    EXPECT_TRUE(ColorBox_Control::InPushCone(0, {0, 5, 1})) << "the height of the push direction is ignored";
}

// Channels add independently and stop at 255: 100 + 200 gives 255 while 50 + 50 gives 100. Alpha
// follows the same rule, so 0 + 7 gives 7.
TEST(ColorBoxRules, MergedColoursAreTheSaturatingSumOfEveryChannel) {
    struct Case {
        engine::Color32 a, b, sum;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}},
        {{100, 50, 0, 255}, {200, 50, 0, 255}, {255, 100, 0, 255}},
        {{1, 2, 3, 0}, {4, 5, 6, 7}, {5, 7, 9, 7}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        engine::Color32 got = ColorBox_Control::MergeColor(c.a, c.b);
        EXPECT_EQ(got, c.sum) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

// The second data string picks the mode: a non-zero integer gives Line, with a border value of 100
// and a solid collider, and zero or text gives NoLine with neither. The colour is parsed channel
// by channel, so "300,x,7,255" loses only its first two channels.
TEST(ColorBoxBegin, TheRecordSetsModeBorderColourAndLayer) {
    PuzzleHarness h;
    struct Case {
        const char* d2;
        const char* d3;
        BoxMode mode;
        float line;
        engine::Color32 color;
        bool solid;
    };
    const Case cases[] = {
        {"1", "255,0,0,255", BoxMode::Line, 100, {255, 0, 0, 255}, true},
        {"0", "0,255,0,255", BoxMode::NoLine, 0, {0, 255, 0, 255}, false},
        {"yes", "10,20,30,40", BoxMode::NoLine, 0, {10, 20, 30, 40}, false},  // not an int: 0
        {"2", "300,x,7,255", BoxMode::Line, 100, {0, 0, 7, 255}, true},        // not bytes: 0
        {"1", "9,9,9,nope", BoxMode::Line, 100, {9, 9, 9, 0}, true},           // alpha too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.d2) + " / " + c.d3);
        auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "b", c.d2, c.d3);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->mode, c.mode);
        EXPECT_FLOAT_EQ(box->GetLineValue(), c.line);
        EXPECT_EQ(box->color, c.color);
        EXPECT_EQ(Solid(box)->Enabled(), c.solid);
        EXPECT_EQ(box->Owner()->Layer(), 0) << "every box starts on layer 0";
        const engine::Color main = box->colorMesh->GetMaterial()->GetMainColor();
        const engine::Color want = puzzles::ToColor(c.color);
        // Alpha is zeroed on both sides so that this compares only red, green and blue; the main
        // colour's alpha is scaled and gets its own check.
        EXPECT_EQ(engine::Color(main.r, main.g, main.b, 0), engine::Color(want.r, want.g, want.b, 0));
        EXPECT_NEAR(main.a, want.a * 0.5f, 1e-4f) << "translucent by the template's opacity";
        // The light takes the record's colour with its alpha unscaled, unlike the main colour of
        // the mesh.
        EXPECT_EQ(box->colorRenderLight->GetMaterial()->GetColor("_TintColor"), puzzles::ToColor(c.color));
        EXPECT_TRUE(box->floatText) << "the hint is found";
    }
}

// A record with too few parts is handled differently from one with a bad channel: the whole colour
// falls back to opaque white instead of zeroing a single part.
TEST(ColorBoxBegin, AShortColourIsLoggedAndTheBoxIsStillSetUp) {
    PuzzleHarness h;
    auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "b", "1", "255,0");
    ASSERT_TRUE(box);
    EXPECT_TRUE(h.log.Contains("simpleData3 \"255,0\" is not a colour")) << "names the field";
    EXPECT_TRUE(h.log.Contains("ColorBox#")) << "names the item";
    EXPECT_EQ(box->color, engine::Color32(255, 255, 255, 255));
    EXPECT_EQ(box->mode, BoxMode::Line) << "Begin carried on to the mode";
    EXPECT_TRUE(box->floatText) << "and to the hint";
}

// The girl steps up to a red box at the origin from the south.
class ColorBoxPush : public ::testing::Test {
protected:
    // The "1" makes this a bordered, solid box. Five frames pass before the test body so that it
    // starts from a running scene, not from objects that were just created.
    void SetUp() override {
        box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "red", "1", "255,0,0,255");
        pb = h.Girl({0, 0, -2.5f});
        h.RunFrames(5);
    }
    // Sends the stick event again before each frame, as a held stick would, for seconds * 60
    // frames rounded down. It sends no end event, so a test that wants the stick let go must call
    // Release afterwards.
    void Walk(engine::Vector2 axis, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            pb->OnJoystickMove(axis);
            h.RunFrames(1);
        }
    }
    // Ends only the stick input; the A button keeps whatever state it had. The extra frame lets
    // the game act on the event.
    void Release() {
        pb->OnJoystickMoveEnd();
        h.RunFrames(1);
    }
    bool AButtonShown() { return !h.aButtonHidden; }
    engine::Vector3 BoxAt() { return box->GetTransform()->Position(); }

    PuzzleHarness h;
    ColorBox_Control* box = nullptr;
    PlayerBehaviour* pb = nullptr;
};

TEST_F(ColorBoxPush, SquareToAFaceTheButtonShowsHoldingItPushesWithinTheConeAndReleasePushesOff) {
    EXPECT_FALSE(AButtonShown());
    Walk({0, 0.3f}, 1.0f);  // walks north into the box's volume
    Release();
    h.RunFrames(2);
    ASSERT_TRUE(box->IsAligned()) << "she stands square to the south face, at " << pb->GetTransform()->Position().x << ","
                                  << pb->GetTransform()->Position().z;
    EXPECT_TRUE(AButtonShown());
    EXPECT_TRUE(box->floatText->Owner()->ActiveSelf()) << "the floating hint shows";

    pb->OnButtonDown();
    h.RunFrames(1);
    EXPECT_TRUE(h.log.Contains("OnPush"));
    EXPECT_TRUE(h.log.Contains("CrossAnimation:PushStart"));
    const engine::Vector3 start = BoxAt();
    // The stick is left alone until PushStart is over, so that the distance measured next belongs
    // entirely to the push itself.
    h.Seconds(1.7f);  // PushStart
    Walk({0, 1}, 1.0f);
    const float moved = BoxAt().z - start.z;
    EXPECT_NEAR(moved, 1.5f, 0.25f) << "colorBoxMoveSpeed units a second, straight on";
    EXPECT_NEAR(BoxAt().x, start.x, 0.05f);
    // Walk sends one event per frame, 60 in a second. An exact count also shows that nothing was
    // logged while PushStart ran without stick input.
    EXPECT_EQ(h.log.Count("OnPush angle:"), 60);

    // 45 degrees off (the overhead stick snaps to eighths): the push cycle
    // freezes and the box stays.
    const engine::Vector3 before = BoxAt();
    // Sine goes to x and cosine to z because headings start at +z; 45 degrees gives about (0.71,
    // 0.71), which is 15 degrees outside the cone.
    const float a = 45 * 3.14159265f / 180;
    Walk({std::sin(a), std::cos(a)}, 0.5f);
    EXPECT_NEAR((BoxAt() - before).Magnitude(), 0, 0.02f);
    EXPECT_TRUE(h.log.Contains("Freeze:PushCycle"));

    Release();
    // A has been held since before PushStart, and letting it go starts the push off.
    pb->OnButtonUp();
    h.RunFrames(1);
    EXPECT_TRUE(h.log.Contains("OnPushOff"));
    EXPECT_FALSE(pb->enableControl) << "no steering during the push off";
    h.Seconds(0.8f);
    h.RunFrames(3);
    EXPECT_TRUE(pb->enableControl) << "control back after 0.8 s and a frame";
    EXPECT_TRUE(pb->PawnContorl()->EnableRotation());
    EXPECT_FALSE(box->inAnimation);
}

TEST_F(ColorBoxPush, AtACornerTheButtonHidesAndAPressPushesNothing) {
    // Equal offsets in x and z put her on the diagonal, where neither alignment test passes.
    pb->GetTransform()->SetPosition({1.0f, 0, -1.0f});
    h.RunFrames(4);
    EXPECT_FALSE(box->IsAligned());
    EXPECT_FALSE(AButtonShown());
    EXPECT_FALSE(box->floatText->Owner()->ActiveSelf());
    pb->OnButtonDown();
    // Two seconds outlast PushStart, so a push started by mistake would have had time to show in
    // the log.
    h.Seconds(2);
    EXPECT_FALSE(h.log.Contains("OnPush")) << "the stale push point is never used";
}

TEST_F(ColorBoxPush, AReleaseDuringThePushStartIsNoticedWhenItEnds) {
    pb->GetTransform()->SetPosition({0, 0, -1.0f});
    h.RunFrames(3);
    ASSERT_TRUE(box->IsAligned());
    pb->OnButtonDown();
    h.RunFrames(10);
    // Released about 0.17 s into PushStart. The next check falls near 1.17 s, with the animation
    // still running, and the last one near 1.97 s, after its end.
    pb->OnButtonUp();
    h.Seconds(1.0f);
    EXPECT_FALSE(h.log.Contains("OnPushOff")) << "still in PushStart";
    h.Seconds(0.8f);
    EXPECT_TRUE(h.log.Contains("OnPushOff"));
}

TEST_F(ColorBoxPush, SteeringOutOfTheVolumeMidPushEndsThePush) {
    pb->GetTransform()->SetPosition({0, 0, -1.0f});
    h.RunFrames(3);
    pb->OnButtonDown();
    h.Seconds(1.8f);
    box->TriggerOut(pb);  // as when she is carried out of the volume
    h.RunFrames(2);
    EXPECT_TRUE(h.log.Contains("OnPushOff")) << "A is still held, but the push cannot go on without her";
    h.Seconds(1);
    EXPECT_TRUE(pb->enableControl);
}

TEST_F(ColorBoxPush, RedPushedIntoGreenBecomesYellowWhileTheGameIsPausedAndSwitchesNameTheSurvivor) {
    // The "0" makes green borderless and not solid, so the red box can move into it.
    auto* green = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 2.0f}, "green", "0", "0,255,0,255");
    auto* sw1 = h.Add<ColorBoxSwitch_Control>(InteractItemType::ColorBoxSwitch, {5, 0, 0}, "green,other");
    auto* sw2 = h.Add<ColorBoxSwitch_Control>(InteractItemType::ColorBoxSwitch, {8, 0, 0}, "red,green");
    ASSERT_TRUE(green && sw1 && sw2);
    pb->GetTransform()->SetPosition({0, 0, -1.0f});
    h.RunFrames(3);
    pb->OnButtonDown();
    h.Seconds(1.7f);
    // About 0.55 units to go before the centres are 1.05 apart.
    bool paused = false;
    // Stops in the frame where the merge sets the time scale to 0; 120 frames only bound the loop
    // if that does not happen.
    for (int i = 0; i < 120 && !paused; ++i) {
        pb->OnJoystickMove({0, 1});
        h.RunFrames(1);
        paused = engine::Time::TimeScale() == 0;
    }
    ASSERT_TRUE(paused) << "the merge pauses the game";
    EXPECT_TRUE(h.log.Contains("OnMerging: true"));
    EXPECT_TRUE(box->isMergingBox);
    pb->OnButtonDown();  // presses are ignored during the merge
    Release();
    // The slide: about 1 unit at 2 a second, on real time.
    for (int i = 0; i < 300 && engine::Time::TimeScale() == 0; ++i) h.RunFrames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(box->color, engine::Color32(255, 255, 0, 255)) << "red + green";
    EXPECT_NEAR((BoxAt() - engine::Vector3(0, 0, 2.0f)).Magnitude(), 0, 0.05f) << "slid into the green box";
    EXPECT_FALSE(green->Owner()->ActiveSelf()) << "the absorbed box is gone";
    // This switch named only the absorbed box, so "green" is replaced by "red" at the end of the
    // list. The other switch named both boxes and must not end up with "red" twice.
    EXPECT_EQ(sw1->switchIds, (std::vector<std::string>{"other", "red"}));
    EXPECT_EQ(sw2->switchIds, (std::vector<std::string>{"red"})) << "named once";
    EXPECT_EQ(box->mode, BoxMode::Line) << "the pushed box keeps its mode, id and border";
    EXPECT_EQ(box->id, "red");
    EXPECT_FLOAT_EQ(box->GetLineValue(), 100);
    EXPECT_TRUE(pb->enableControl);
    EXPECT_FALSE(h.Traced("merged ColorBox#").empty());
}

TEST_F(ColorBoxPush, DyingMidPushStopsThePushAndItsSound) {
    pb->GetTransform()->SetPosition({0, 0, -1.0f});
    h.RunFrames(3);
    pb->OnButtonDown();
    h.Seconds(1.7f);
    Walk({0, 1}, 0.2f);
    // A is still down and the stick was not released, so the change of state alone has to end the
    // push.
    pb->SwicthTo(PlayerState::Dead);
    h.RunFrames(2);
    EXPECT_FALSE(box->target_ub);
    const engine::Vector3 at = BoxAt();
    // At about 1.5 units a second, a push that went on would move the box some 0.45 units here,
    // far over the tolerance.
    Walk({0, 1}, 0.3f);
    EXPECT_NEAR((BoxAt() - at).Magnitude(), 0, 0.01f) << "the box stops with her";
}

}  // namespace
