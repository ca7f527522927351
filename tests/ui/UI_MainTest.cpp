/*
 * Drives the in-game screen from its two sides: notices on the shared UI event channel that hide
 * or show controls, and player input that the screen passes on as signals. The fixture opens the
 * screen in its constructor, so each test starts with it on show and the action button hidden.
 * Controls condenses what is visible into four characters, and Key feeds keyboard events that take
 * effect once frames run.
 */
#include "UiTestKit.h"

#include "ui/UI_Main.h"

#include "framework/UIEventType.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/TouchControls.h"

using namespace orvane::indiegame;
using pellum::common::UIEventType;

namespace {

class MainScreen : public ui_test::UiTest {
protected:
    MainScreen() {
        // MenuBtn lies beside Touch and not under it, so hiding the touch root leaves the pause
        // button alone. Notices that must hide both have to act on each.
        AddScreen("UI_Main", "UI_Main",
                  R"("aBtn":{"ref":"Touch/AButton"},"joystick":{"ref":"Touch/Joystick"},"pauseBtn":{"ref":"MenuBtn"},
                     "touchControlRoot":{"ref":"Touch"})",
                  R"({"name":"Touch","children":[
                       {"name":"Joystick","position":[-450,-200,0],"components":[{"type":"engine.Widget","width":240,"height":240},{"type":"engine.Joystick"}]},
                       {"name":"AButton","position":[450,-200,0],"components":[{"type":"engine.Widget","width":160,"height":160},{"type":"engine.ActionButton"}]}]},
                     {"name":"MenuBtn","position":[560,300,0],"components":[{"type":"engine.Widget","width":80,"height":80},{"type":"engine.Button"}]})");
        // An empty pause menu will do, because the last test only asks whether it is showing.
        AddScreen("UI_PauseMenu", "UI_PauseMenu");
        main = Manager()->ShowUI<UI_Main>();
        Frames();
    }
    // Which controls can be seen: touch root, joystick, action button, pause button.
    std::string Controls() {
        // Each character reads a control's own state, not that of its parents. That is why "-JA-"
        // can still list the joystick and the action button while their root is hidden.
        std::string s;
        s += main->touchControlRoot->ActiveSelf() ? 'T' : '-';
        s += main->joystick->Owner()->ActiveSelf() ? 'J' : '-';
        s += main->aBtn->Visible() ? 'A' : '-';
        s += main->pauseBtn->Owner()->ActiveSelf() ? 'P' : '-';
        return s;
    }
    void Key(const std::string& name, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.name = name;
        engine::Input::Push(e);
    }
    UI_Main* main = nullptr;
};

TEST_F(MainScreen, TheScreenChannelHidesAndShowsItsControls) {
    EXPECT_EQ(Controls(), "TJ-P") << "the action button starts hidden";
    struct Step {
        int id;
        bool value;
        const char* expect;
    };
    // The steps build on each other: each starts from the state the one before left. From "TJAP",
    // Show_A_Only with true gives "T-A-", and the same id with false must bring back both the
    // joystick and the pause button. The order therefore matters when a step is added.
    const Step steps[] = {
        {UIEventType::Hide_A_Button, false, "TJAP"}, {UIEventType::Show_A_Only, true, "T-A-"},
        {UIEventType::Show_A_Only, false, "TJAP"},   {UIEventType::HideMainUI, true, "-JA-"},
        {UIEventType::HideMainUI, false, "TJAP"},    {UIEventType::HideTouchControls, true, "-JAP"},
        {UIEventType::HideTouchControls, false, "TJAP"}, {UIEventType::Hide_A_Button, true, "TJ-P"},
        {UIEventType::HideUIGirl, true, "TJ-P"},  // not the main screen's id
    };
    for (const Step& s : steps) {
        UIManager::Event.Notify(s.id, std::any(s.value));
        EXPECT_EQ(Controls(), s.expect) << "id " << s.id << " with " << s.value;
    }
}

TEST_F(MainScreen, ItStopsListeningWhenDestroyed) {
    ASSERT_EQ(UIManager::Event.HandlerCount(UIEventType::HideMainUI), 2u);  // the screen and the test recorder
    // The second argument unloads the screen as well as closing it, so main must not be used from
    // here on.
    Manager()->CloseUI("UI_Main", true);
    Frames();
    for (int id : {UIEventType::HideTouchControls, UIEventType::Hide_A_Button, UIEventType::Show_A_Only,
                   UIEventType::HideMainUI})
        EXPECT_EQ(UIManager::Event.HandlerCount(id), 1u) << id;
}

TEST_F(MainScreen, TheFivePlayerReportsArriveThroughTheScreen) {
    std::vector<std::string> got;
    // Holding W must push the stick nearly straight up, so a y of 0.9 or less is logged as a plain
    // "move" and fails the comparison.
    main->onJoystickMove.Connect([&](engine::Vector2 a) { got.push_back(a.y > 0.9f ? "move up" : "move"); });
    main->onJoystickMoveEnd.Connect([&] { got.push_back("end"); });
    main->onABtnDown.Connect([&] { got.push_back("down"); });
    main->onABtnPressed.Connect([&] { got.push_back("pressed"); });
    main->onABtnUp.Connect([&] { got.push_back("up"); });
    // The action button starts hidden, so it is brought up before Space is tried.
    UIManager::Event.Notify(UIEventType::Hide_A_Button, std::any(false));

    Key("W", true);
    // Movement is reported once a frame while the key is held: two frames give two "move up"
    // entries, and the release gives a single "end".
    Frames(2);
    Key("W", false);
    Frames();
    Key("Space", true);
    // The one frame with Space down must yield both "down" and "pressed", in that order; "up"
    // waits for the release.
    Frames();
    Key("Space", false);
    Frames();
    EXPECT_EQ(got, (std::vector<std::string>{"move up", "move up", "end", "down", "pressed", "up"}));
}

TEST_F(MainScreen, TheMenuButtonOpensThePauseMenu) {
    Tap("UI_Main/MenuBtn");
    Frames();
    EXPECT_TRUE(Manager()->IsShowing("UI_PauseMenu"));
}

}  // namespace
