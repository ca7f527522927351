// The monkey's taps land like a finger's: it is offered only the buttons
// that are topmost at their centre, and its touch there clicks that button
// and nothing under it.
#include "ui/UiTestKit.h"

#include "walkthrough/GameMonkeyWorld.h"

#include <algorithm>

namespace {

using orvane::indiegame::walk::GameMonkeyWorld;

class MonkeyTaps : public ui_test::UiTest {
protected:
    MonkeyTaps() {
        // The defeat screen's RestartBtn sits exactly where the pause menu,
        // shown over it, has its ResumeBtn; its QuitBtn stays uncovered.
        AddScreen("UI_Lose", "UI_Lose", "", ButtonJson("RestartBtn", 0, false) + "," + ButtonJson("QuitBtn", -200, false));
        AddScreen("UI_PauseMenu", "UI_PauseMenu", "", ButtonJson("ResumeBtn", 0, false));
        clicks = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "widget.click") clicked.emplace_back(detail);
        });
    }
    ~MonkeyTaps() override { engine::EventTrace::RemoveListener(clicks); }

    static std::vector<std::string> Names(const std::vector<engine::MonkeyTap>& taps) {
        std::vector<std::string> out;
        for (const auto& t : taps) out.push_back(t.name);
        return out;
    }
    void Touch(engine::Vector2 at) {
        engine::InputEvent e;
        e.id = 1;
        e.position = at;
        e.kind = engine::InputEvent::Kind::TouchDown;
        engine::Input::Push(e);
        e.kind = engine::InputEvent::Kind::TouchUp;
        engine::Input::Push(e);
        Frames(2);
    }

    GameMonkeyWorld world{""};
    int clicks = 0;
    std::vector<std::string> clicked;
};

TEST_F(MonkeyTaps, ACoveredButtonIsNeverOffered) {
    Manager()->ShowUI("UI_Lose");
    Frames(2);
    EXPECT_EQ(Names(world.TapTargets()), (std::vector<std::string>{"UI_Lose/QuitBtn", "UI_Lose/RestartBtn"}));

    Manager()->ShowUI("UI_PauseMenu");
    Frames(2);
    const std::vector<engine::MonkeyTap> taps = world.TapTargets();
    EXPECT_EQ(Names(taps), (std::vector<std::string>{"UI_Lose/QuitBtn", "UI_PauseMenu/ResumeBtn"}))
        << "the defeat screen's RestartBtn lies under the pause menu's ResumeBtn";

    // Each offered point reaches its own button.
    for (const engine::MonkeyTap& t : taps) {
        clicked.clear();
        Touch(t.point);
        EXPECT_EQ(clicked, (std::vector<std::string>{t.name}));
    }
}

TEST_F(MonkeyTaps, NothingIsOfferedWhileUiInputIsOff) {
    Manager()->ShowUI("UI_Lose");
    Frames(2);
    engine::WidgetSystem::SetInputEnabled(false);
    EXPECT_TRUE(world.TapTargets().empty());
    engine::WidgetSystem::SetInputEnabled(true);
}

}  // namespace
