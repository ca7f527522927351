/*
 * Drives an on-screen joystick and an action button with touches, keys and pad axes, and compares
 * the reports they send. Input is queued first and takes effect in the next frame, so a test
 * pushes events, runs frames and then reads the log. The log keeps the order across both controls,
 * which lets a test pin down what comes first within one frame. Most expectations follow one
 * pattern: repeated reports while held, then a single closing one.
 */
#include "WidgetTestKit.h"

#include "engine/widgets/TouchControls.h"

#include <cmath>

using namespace engine;

namespace {

// Records the five reports the player subscribes to, frame by frame.
struct Reports {
    std::vector<std::string> log;
    std::vector<Vector2> moves;
    // The handlers capture this, so the recorder must stay at the same address for as long as the
    // controls can report. As a fixture member it does.
    void Attach(Joystick* j, ActionButton* b) {
        j->onMove.Connect([this](Vector2 a) {
            moves.push_back(a);
            log.push_back("move");
        });
        j->onMoveEnd.Connect([this] { log.push_back("end"); });
        b->onDown.Connect([this] { log.push_back("down"); });
        b->onPressed.Connect([this] { log.push_back("pressed"); });
        b->onUp.Connect([this] { log.push_back("up"); });
    }
    void Clear() {
        log.clear();
        moves.clear();
    }
};

class TouchControls : public widget_test::WidgetTest {
protected:
    TouchControls() {
        SceneObject* main = Make("UI_Main");
        SceneObject* js = Make("joystick", main, {-400, -200}, 200, 200);
        // Made without a size, so the thumb gets no widget of its own; the touch area is the
        // 200x200 parent.
        thumb = Make("Thumb", js);
        joystick = js->AddComponent<Joystick>();
        joystick->radius = 80;
        joystick->thumb = Ref<Transform>(thumb->GetTransform());
        SceneObject* a = Make("aBtn", main, {400, -200}, 120, 120);
        button = a->AddComponent<ActionButton>();
        reports.Attach(joystick, button);
    }
    static bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
    SceneObject* thumb;
    Joystick* joystick;
    ActionButton* button;
    Reports reports;
};

TEST_F(TouchControls, AHeldJoystickTouchReportsEveryFrameAndReleaseEndsOnce) {
    // An offset of 40 with a radius of 80 gives 40 / 80 = 0.5 on the x axis, and the thumb itself
    // moves by the same 40 pixels.
    Down(1, Screen({-400 + 40, -200}));  // half a radius to the right
    Frames(3);
    ASSERT_EQ(reports.log, (std::vector<std::string>{"move", "move", "move"})) << "one move per frame while held";
    for (Vector2 m : reports.moves) EXPECT_TRUE(Near(m, {0.5f, 0}));
    EXPECT_TRUE(Near({thumb->GetTransform()->LocalPosition().x, 0}, {40, 0}));

    // 400 / 80 would be 5; the clamp keeps the direction and cuts the length to 1. The touch is
    // also far outside the widget by now, yet it still steers the stick.
    Move(1, Screen({-400, -200 + 400}));  // far above: clamped to magnitude 1
    Frames();
    EXPECT_TRUE(Near(reports.moves.back(), {0, 1}));

    reports.Clear();
    Up(1, Screen({-400, 200}));
    // Three frames rather than one, to show that the end report is not repeated.
    Frames(3);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"end"}));
    EXPECT_TRUE(Near({thumb->GetTransform()->LocalPosition().x, thumb->GetTransform()->LocalPosition().y}, {0, 0}));
    EXPECT_FALSE(WidgetSystem::IsTouchOverUI(1));
}

TEST_F(TouchControls, KeysAndPadGiveTheSameReportsAsATouch) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::pair<const char*, float>> pad;
        Vector2 axis;
    };
    // About 0.707 on both axes, which makes the diagonal's length 1, the same as a straight push.
    const float d = std::sqrt(0.5f);
    // The last row traces the pad's dead zone: (0.625 - 0.25) / (1 - 0.25) = 0.5. In the row with
    // A and D the keys add up to zero, so the stick's full push to the right decides.
    const Case cases[] = {
        {{"W"}, {}, {0, 1}},
        {{"Down"}, {}, {0, -1}},
        {{"D", "W"}, {}, {d, d}},                               // a full push, diagonals too
        {{"Left", "Left Shift"}, {}, {-Joystick::kWalkScale, 0}},  // shift walks quietly
        {{"A", "D"}, {{"leftx", 1.f}}, {1, 0}},                  // keys cancel out: the pad counts
        {{}, {{"lefty", 1.f}}, {0, -1}},                          // SDL: lefty positive is down
        {{}, {{"leftx", 0.625f}}, {0.5f, 0}},                     // rescaled past the 0.25 dead zone
    };
    for (const Case& c : cases) {
        reports.Clear();
        for (auto& k : c.keys) Key(k, true);
        for (auto& [axis, v] : c.pad) Pad(axis, v);
        Frames(2);
        // Must stop the test on failure, since the next line calls back() on the same vector.
        ASSERT_EQ(reports.moves.size(), 2u) << c.keys.size();
        EXPECT_TRUE(Near(reports.moves.back(), c.axis)) << reports.moves.back().x << "," << reports.moves.back().y;
        // Keys and axes keep their state between frames, so each case has to undo its own input or
        // the next one would start with it.
        for (auto& k : c.keys) Key(k, false);
        for (auto& [axis, v] : c.pad) Pad(axis, 0);
        Frames();
        EXPECT_EQ(reports.log.back(), "end");
        EXPECT_EQ(std::count(reports.log.begin(), reports.log.end(), "end"), 1);
    }
}

TEST_F(TouchControls, TheActionButtonReportsDownPressedWhileHeldAndUp) {
    std::vector<std::string> perFrame;
    // Runs one frame and joins its reports into one string. A space follows each report, which is
    // why the expected strings end in one.
    auto frame = [&] {
        reports.Clear();
        Frames();
        std::string s;
        for (auto& e : reports.log) s += e + " ";
        perFrame.push_back(s);
    };
    Down(1, Screen({400, -200}));
    frame();
    frame();
    Up(1, Screen({400, -200}));
    frame();
    Key("Space", true);
    frame();
    Key("Space", false);
    frame();
    // Both events are waiting when the frame starts, and the quick tap still yields the full down,
    // pressed, up sequence instead of getting lost.
    Down(2, Screen({400, -200}));  // down and up between two frames
    Up(2, Screen({400, -200}));
    frame();
    EXPECT_EQ(perFrame, (std::vector<std::string>{"down pressed ", "pressed ", "up ", "down pressed ", "up ",
                                                  "down pressed up "}));
}

TEST_F(TouchControls, AHiddenActionButtonIgnoresTouchesAndKeysAndLetsTouchesThrough) {
    button->SetVisible(false);
    Frames();
    EXPECT_FALSE(WidgetSystem::IsPointerOverUI(Screen({400, -200})));
    Down(1, Screen({400, -200}));
    Key("Return", true);
    Frames(2);
    EXPECT_TRUE(reports.log.empty());

    // Held and then hidden: up is reported at once.
    Key("Return", false);
    // Key and touch are let go while the button is still hidden, so it comes back with nothing
    // held and the Space press below starts a new hold.
    Up(1, Screen({400, -200}));
    button->SetVisible(true);
    Frames();
    Key("Space", true);
    Frames();
    reports.Clear();
    button->SetVisible(false);
    // No frame runs between hiding and this line: the report comes from inside SetVisible()
    // itself.
    EXPECT_EQ(reports.log, (std::vector<std::string>{"up"}));
}

TEST_F(TouchControls, ControlsThatGoAwayOrLoseInputEndTheirReports) {
    Key("W", true);
    Key("Space", true);
    Frames();
    reports.Clear();
    WidgetSystem::SetInputEnabled(false);
    Frames(2);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"end", "up"}));

    WidgetSystem::SetInputEnabled(true);
    Frames();  // W still held: moving again; Space must be pressed anew
    EXPECT_EQ(reports.log.back(), "move");
    reports.Clear();
    // The joystick's parent is UI_Main, which holds the button too, so both controls go away
    // together. The button has not reported down since input came back, hence no up here.
    joystick->Owner()->GetTransform()->Parent()->Owner()->SetActive(false);
    Frames();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"end"}));
}

TEST_F(TouchControls, OneThumbOnTheStickAndTheOtherOnTheButtonWorkTogether) {
    Down(1, Screen({-400, -200 + 80}));
    Frames();
    Down(2, Screen({400, -200}));
    Frames();
    Up(2, Screen({400, -200}));
    Frames();
    Up(1, Screen({-400, -120}));
    Frames();
    // Frame by frame: move; move, down, pressed; move, up; end. The stick reports ahead of the
    // button within a frame, and releasing finger 2 leaves finger 1's hold alone.
    EXPECT_EQ(reports.log, (std::vector<std::string>{"move", "move", "down", "pressed", "move", "up", "end"}));
    for (Vector2 m : reports.moves) EXPECT_TRUE(Near(m, {0, 1}));
}

}  // namespace
