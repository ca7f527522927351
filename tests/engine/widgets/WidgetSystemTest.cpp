/*
 * Settles who gets a touch, the UI or the game, and in which order widgets are drawn. Tests build
 * small overlapping or clipped layouts, run a frame so that the widget system takes them in, and
 * then ask about a screen point, follow a finger by its id, or count clicks. The later tests read
 * the overlay list the frame left behind, as what is hidden by a clip or lies below another panel
 * must match what can be touched.
 */
#include "WidgetTestKit.h"

#include "engine/render/Overlay2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetDraw.h"

using namespace engine;

namespace {

class HitTesting : public widget_test::WidgetTest {
protected:
    // The counter is captured as a pointer, so the caller's int must live as long as the button
    // can be clicked.
    SceneObject* ButtonAt(const std::string& name, Vector2 pos, SceneObject* parent = nullptr, int* clicks = nullptr) {
        SceneObject* o = Make(name, parent, pos, 100, 100);
        auto* b = o->AddComponent<Button>();
        if (clicks) b->onClick.Connect([clicks](SceneObject*) { ++*clicks; });
        return o;
    }
};

TEST_F(HitTesting, TouchesOnTouchableWidgetsAreTheUIsAndOthersReachTheGame) {
    ButtonAt("Btn", {-300, 0});
    // Has no Button: the raycastTarget flag alone makes a widget take touches away from the game.
    Make("Blocker", nullptr, {0, 0}, 100, 100)->GetComponent<Widget>()->raycastTarget = true;
    SceneObject* text = Make("Text", nullptr, {300, 0});
    text->AddComponent<Sprite>()->SetSize(100, 100);  // drawn but not touchable
    Frames();
    struct Case {
        Vector2 local;
        bool overUI;
    };
    // The button at -300 is 100 wide and spans -350 to -250, so -251 is just inside and -240
    // outside; 49 is just under its half height of 50.
    const Case cases[] = {{{-300, 0}, true}, {{-251, 49}, true}, {{-240, 0}, false}, {{0, 0}, true},
                          {{300, 0}, false}, {{0, 200}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(WidgetSystem::IsPointerOverUI(Screen(c.local)), c.overUI) << c.local.x << "," << c.local.y;
}

TEST_F(HitTesting, ATouchThatBeganOnAWidgetStaysTheUIsWhereverItMoves) {
    ButtonAt("Btn", {0, 0});
    Frames();
    Down(3, Screen({0, 0}));
    Down(4, Screen({400, 0}));
    Frames();
    EXPECT_TRUE(WidgetSystem::IsTouchOverUI(3));
    EXPECT_FALSE(WidgetSystem::IsTouchOverUI(4));
    // The finger leaves the button for empty screen, but ownership was settled when it went down
    // and is kept until it lifts.
    Move(3, Screen({400, 200}));
    Frames();
    EXPECT_TRUE(WidgetSystem::IsTouchOverUI(3));
    Up(3, Screen({400, 200}));
    Up(4, Screen({400, 0}));
    Frames();
    EXPECT_FALSE(WidgetSystem::IsTouchOverUI(3));
}

TEST_F(HitTesting, TheTopmostWidgetTakesTheTouchByPanelDepthThenWidgetDepth) {
    int low = 0, high = 0, inner = 0;
    SceneObject* front = Make("Front");
    front->AddComponent<Panel>()->depth = 10;
    SceneObject* back = Make("Back");  // built later, but below
    back->AddComponent<Panel>()->depth = 1;
    ButtonAt("High", {0, 0}, front, &high);
    ButtonAt("Low", {20, 0}, back, &low);
    // Both buttons cover this point: High spans -50 to 50 and Low -30 to 70, so the panel depth
    // has to decide.
    Down(1, Screen({10, 0}));
    Up(1, Screen({10, 0}));
    Frames();
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    // Inside one panel a higher widget depth wins over hierarchy order.
    SceneObject* a = ButtonAt("A", {0, 0}, front, &inner);
    a->GetComponent<Widget>()->depth = 5;
    Down(1, Screen({10, 0}));
    Up(1, Screen({10, 0}));
    Frames();
    EXPECT_EQ(inner, 1);
    // Still the one click from before, so the touch went to A and did not pass on to the button
    // beneath.
    EXPECT_EQ(high, 1);
}

TEST_F(HitTesting, InvisiblePanelsAndInactiveObjectsLetTouchesThrough) {
    int clicks = 0;
    SceneObject* menu = Make("MenuPanel");
    auto* panel = menu->AddComponent<Panel>();
    ButtonAt("NewGameBtn", {0, 0}, menu, &clicks);
    panel->alpha = 0;
    // A frame runs after each change to the panel or object, and the query then answers for the
    // new state.
    Frames();
    EXPECT_FALSE(WidgetSystem::IsPointerOverUI(Screen({0, 0})));
    panel->alpha = 0.5f;
    Frames();
    EXPECT_TRUE(WidgetSystem::IsPointerOverUI(Screen({0, 0})));
    menu->SetActive(false);
    Frames();
    EXPECT_FALSE(WidgetSystem::IsPointerOverUI(Screen({0, 0})));
}

TEST_F(HitTesting, SwitchingUIInputOffCancelsHeldTouchesAndIgnoresNewOnes) {
    int clicks = 0;
    ButtonAt("Btn", {0, 0}, nullptr, &clicks);
    Down(1, Screen({0, 0}));
    Frames();
    WidgetSystem::SetInputEnabled(false);
    // The finger went down while input was on, yet lifting it now must not complete a click.
    Up(1, Screen({0, 0}));
    Frames();
    Down(2, Screen({0, 0}));
    Up(2, Screen({0, 0}));
    // A tap addressed by object path involves no touch position, and it is ignored in the same
    // way.
    Tap("UIRootAnchor/Btn");
    Frames();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(WidgetSystem::IsPointerOverUI(Screen({0, 0}))) << "the game must still ignore touches on widgets";
    WidgetSystem::SetInputEnabled(true);
    Down(1, Screen({0, 0}));
    Up(1, Screen({0, 0}));
    Frames();
    // Exactly one: nothing that arrived while input was off is played back once it is on again.
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTesting, ClippedPanelsHideAndUntouchWhatLiesOutsideTheirClip) {
    SceneObject* list = Make("List");
    auto* p = list->AddComponent<Panel>();
    p->clipping = true;
    // Relative to the panel at the screen centre: the left edge is 640 - 100 = 540 in pixels. The
    // button at y 300 starts at 250, well past the clip's upper limit of 100.
    p->clipRect = {-100, -100, 200, 200};
    ButtonAt("Inside", {0, 0}, list);
    ButtonAt("Outside", {0, 300}, list);
    Make("Bg", list)->AddComponent<Sprite>();
    Frames();
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(Overlay2D::List().commands.empty());
    EXPECT_TRUE(WidgetSystem::IsPointerOverUI(Screen({0, 0})));
    EXPECT_FALSE(WidgetSystem::IsPointerOverUI(Screen({0, 300})));
    for (const DrawCmd2D& c : Overlay2D::List().commands) {
        EXPECT_EQ(c.clip.x, 540);
        EXPECT_EQ(c.clip.height, 200);
    }
}

TEST_F(HitTesting, TheOverlayIsRebuiltEachFrameInDrawOrder) {
    SceneObject* top = Make("Top");
    top->AddComponent<Panel>()->depth = 3;
    // Created before Blue but on a panel of depth 3, so its place in the list shows that depth
    // outranks creation order.
    auto* red = Make("Red", top)->AddComponent<Sprite>();
    red->color = Color::Red();
    auto* blue = Make("Blue")->AddComponent<Sprite>();
    blue->color = Color::Blue();
    // Two frames, because a list that was not cleared would hold 16 vertices after the second.
    Frames(2);
    const DrawList2D& list = Overlay2D::List();
    ASSERT_EQ(list.vertices.size(), 8u) << "two quads, last frame's gone";
    // A quad takes four vertices, so 0 to 3 belong to Blue at the bottom and 4 to 7 to Red, drawn
    // later and therefore on top.
    EXPECT_EQ(list.vertices[0].rgba, PackColor(Color::Blue()));
    EXPECT_EQ(list.vertices[4].rgba, PackColor(Color::Red()));
    EXPECT_EQ(list.commands.size(), 1u) << "same texture and clip: one command";
    EXPECT_EQ(widgets.Stats().drawn, 2);
}

}  // namespace
