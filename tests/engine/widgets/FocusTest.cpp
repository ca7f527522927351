// Keyboard and pad focus: which widgets are stops, how the arrows move
// between them, what activates, and sliders stepped by keys.
#include "WidgetTestKit.h"

#include "engine/core/TypeRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TouchControls.h"

#include <any>
#include <tuple>

using namespace engine;

namespace {

struct UI_FocusFake : Component {
    std::vector<std::string> clicks;
    void Awake() override {
        OnNotice("OnClickEventEntry", [this](const std::any& a) {
            auto* o = std::any_cast<SceneObject*>(a);
            clicks.push_back(o ? o->Name() : "?");
        });
    }
};

// A menu: three buttons in a column, a fourth to the right of the middle.
class Focus : public widget_test::WidgetTest {
protected:
    Focus() {
        TypeRegistry::Instance().Register<UI_FocusFake>("test.UI_FocusFake");
        menu = Make("UI_Menu");
        screen = menu->AddComponent<UI_FocusFake>();
        for (auto [name, pos] : {std::pair{"Top", Vector2{0, 120}}, {"Middle", Vector2{0, 0}}, {"Bottom", Vector2{0, -120}},
                                 {"Side", Vector2{300, 10}}})
            Make(name, menu, pos, 200, 60)->AddComponent<Button>();
    }
    void Press(const std::string& key) {
        Key(key, true);
        Frames();
        Key(key, false);
        Frames();
    }
    std::string Focused() const {
        SceneObject* o = WidgetSystem::FocusedObject();
        return o ? o->Name() : "";
    }
    SceneObject* menu;
    UI_FocusFake* screen;
};

TEST_F(Focus, TheFirstKeyShowsTheFocusOnTheFirstStopThenArrowsMoveToTheNearestInTheirDirection) {
    Frames();
    EXPECT_EQ(Focused(), "") << "hidden until a focus key";
    struct Step {
        const char* key;
        const char* then;
    };
    const Step steps[] = {{"Down", "Top"},      {"Down", "Middle"}, {"Right", "Side"},  {"Right", "Side"},
                          {"Left", "Middle"},   {"pad:dpdown", "Bottom"}, {"Down", "Bottom"}, {"Up", "Middle"},
                          {"pad:dpup", "Top"}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.then) << "after " << s.key;
    }
    EXPECT_TRUE(screen->clicks.empty()) << "moving clicks nothing";
}

TEST_F(Focus, EnterSpaceAndPadAActivateTheFocusedButtonAsATapWould) {
    Frames();
    Press("Down");  // shows the focus on Top
    for (const char* key : {"Return", "Space", "pad:a"}) Press(key);
    Press("Down");
    Press("Return");
    EXPECT_EQ(screen->clicks, (std::vector<std::string>{"Top", "Top", "Top", "Middle"}));
}

TEST_F(Focus, AShortcutKeyIsNotUsedTwiceAndATouchHidesTheFocus) {
    menu->GetTransform()->Find("Bottom")->Owner()->GetComponent<Button>()->keys = {"Return"};
    Frames();
    Press("Down");
    Press("Return");
    EXPECT_EQ(screen->clicks, (std::vector<std::string>{"Bottom"})) << "the shortcut, not the focused Top as well";
    Down(3, Screen({500, 300}));
    Frames();
    Up(3, Screen({500, 300}));
    Frames();
    EXPECT_EQ(Focused(), "");
}

TEST_F(Focus, StopsAreTheTopmostScreensUsableButtonsOnly) {
    // Disabled, not navigable and full-screen buttons are passed over.
    SceneObject* dialog = Make("UI_Dialog");
    dialog->AddComponent<Panel>()->depth = 10;
    auto* fake = dialog->AddComponent<UI_FocusFake>();
    Make("Backdrop", dialog, {}, 1280, 720)->AddComponent<Button>();
    Make("Locked", dialog, {0, 100}, 200, 60)->AddComponent<Button>()->SetIsEnabled(false);
    Make("Hidden", dialog, {0, 50}, 200, 60)->AddComponent<Button>()->navigable = false;
    Make("Yes", dialog, {0, -50}, 200, 60)->AddComponent<Button>();
    Frames();
    Press("Down");
    EXPECT_EQ(Focused(), "Yes");
    Press("Up");
    EXPECT_EQ(Focused(), "Yes") << "no other stop on the dialog";
    Press("Return");
    EXPECT_EQ(fake->clicks, (std::vector<std::string>{"Yes"}));
    EXPECT_TRUE(screen->clicks.empty()) << "the menu below is not reachable";
}

TEST_F(Focus, AScreenWithAnActiveJoystickIsNoFocusScreenSoArrowsStayWithThePlayer) {
    SceneObject* hud = Make("UI_Main");
    hud->AddComponent<Panel>()->depth = 10;
    Make("Stick", hud, {-400, -200}, 160, 160)->AddComponent<Joystick>();
    Make("MenuBtn", hud, {500, 300}, 80, 80)->AddComponent<Button>();
    Frames();
    Press("Down");
    EXPECT_EQ(Focused(), "Top") << "the menu below the in-game controls keeps the focus";
    menu->SetActive(false);
    Frames();
    Press("Down");
    Press("Return");
    EXPECT_EQ(Focused(), "");
}

// Two columns of wide rows with a short slider up and to the right of the
// left column's third row (as on the options screen): Right from a row
// goes to the row beside it, though the slider's centre is nearer.
TEST_F(Focus, ArrowsMeasureEdgeToEdgeSoAWideRowReachesTheRowBesideIt) {
    SceneObject* table = Make("UI_Table");
    table->AddComponent<Panel>()->depth = 10;
    table->AddComponent<UI_FocusFake>();
    for (auto [name, pos, w] : {std::tuple{"Mute", Vector2{-320, 170}, 260.f}, {"Language", Vector2{-240, -4}, 420.f},
                                {"FullScreen", Vector2{-240, -62}, 420.f}, {"Gentle", Vector2{240, -4}, 420.f},
                                {"Motion", Vector2{240, -62}, 420.f}})
        Make(name, table, pos, w, 56)->AddComponent<Button>();
    Make("Volume", table, {-110, 112}, 150, 40)->AddComponent<Slider>();
    Frames();
    struct Step {
        const char* key;
        const char* then;
    };
    const Step steps[] = {{"Down", "Mute"},        {"Right", "Volume"}, {"Down", "Language"}, {"Right", "Gentle"},
                          {"Down", "Motion"},      {"Left", "FullScreen"}, {"Up", "Language"}, {"Up", "Volume"}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.then) << "after " << s.key;
    }
}

TEST_F(Focus, AFocusedSliderStepsWithLeftAndRightAndTheStickMovesOneStopPerPush) {
    SceneObject* s = Make("Volume", menu, {0, -240}, 200, 40);
    auto* slider = s->AddComponent<Slider>();
    slider->steps = 10;
    slider->value = 0.5f;
    Frames();
    Press("Down");  // Top
    for (int i = 0; i < 3; ++i) Press("Down");
    ASSERT_EQ(Focused(), "Volume");
    Press("Left");
    Press("Left");
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    Press("Right");
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
    // The left stick: up past the press threshold once is one step, held
    // it is no more; back to the centre re-arms it (up is a negative y).
    Pad("lefty", -0.9f);
    Frames(5);
    EXPECT_EQ(Focused(), "Bottom");
    Pad("lefty", 0.f);
    Frames();
    Pad("lefty", -0.9f);
    Frames();
    EXPECT_EQ(Focused(), "Middle");
}

TEST_F(Focus, ASliderFollowsTouchesAlongItsWidthAndSnapsToItsSteps) {
    SceneObject* s = Make("Volume", menu, {0, -240}, 200, 40);
    auto* slider = s->AddComponent<Slider>();
    slider->steps = 4;
    std::vector<float> seen;
    slider->onChange.Connect([&seen](Slider* sl) { seen.push_back(sl->Value()); });
    Frames();
    Down(1, Screen({-100 + 20, -240}));  // a tenth of the width: snaps to 0
    Frames();
    Move(1, Screen({-100 + 60, -240}));  // 0.3 -> 0.25
    Frames();
    Move(1, Screen({300, -240}));  // beyond the right end -> 1
    Frames();
    Up(1, Screen({300, -240}));
    Frames();
    EXPECT_EQ(seen, (std::vector<float>{0.f, 0.25f, 1.f}));
}

}  // namespace

#include "CpuRaster2D.h"
#include "engine/render/Overlay2D.h"

namespace {

// The focus frame is drawn around the focused widget and nowhere else: a
// band just outside "Middle" changes colour once the focus is shown there,
// the band around "Top" does not.
TEST_F(Focus, TheShownFocusDrawsAFrameJustOutsideTheFocusedWidget) {
    auto draw = [this] {
        widget_test::CpuRaster2D raster{1280, 720};
        raster.Draw(Overlay2D::List());
        return raster;
    };
    auto ring = [](const widget_test::CpuRaster2D& r, Rect inner) {
        // The left edge band, 3..7 pixels outside the widget's rect.
        return r.CountDiffering({inner.x - 8, inner.y, 5, inner.height}, Color::Black(), 0.3f);
    };
    const Rect middle{640 - 100, 360 - 30, 200, 60}, top{640 - 100, 480 - 30, 200, 60};
    Frames();
    auto before = draw();
    EXPECT_EQ(ring(before, middle), 0) << "no frame while the focus is hidden";
    Press("Down");
    Press("Down");
    ASSERT_EQ(Focused(), "Middle");
    auto after = draw();
    EXPECT_GT(ring(after, middle), 100) << "a frame beside the focused button";
    EXPECT_EQ(ring(after, top), 0) << "none beside the others";
}

}  // namespace
