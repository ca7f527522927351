/*
 * Drives buttons with touches, keys and replayed taps, and checks which screen hears the click. A
 * Button sends the notice OnClickEventEntry with its own object, and UI_Fake, placed on an
 * ancestor or an explicit target, writes down that object's name. The fixture builds one screen
 * with two buttons, and tests add more screens or receivers to see where a click goes. Input takes
 * effect when frames run, so each test queues input, runs frames and then reads the recorded
 * names.
 */
#include "WidgetTestKit.h"

#include "engine/core/TypeRegistry.h"
#include "engine/widgets/Button.h"

#include <any>

using namespace engine;

namespace {

// Stands in for the game's screen base class: records clicks by name.
struct UI_Fake : Component {
    std::vector<std::string> clicks;
    void Awake() override {
        OnNotice("OnClickEventEntry", [this](const std::any& a) {
            // The cast must name the exact type that was sent, SceneObject*; any other payload
            // throws std::bad_any_cast. A null object is recorded as "?" rather than read.
            auto* o = std::any_cast<SceneObject*>(a);
            clicks.push_back(o ? o->Name() : "?");
        });
    }
};

class Buttons : public widget_test::WidgetTest {
protected:
    Buttons() {
        // Gives the component a registered name, whose last part is what the replayed tap
        // "UI_Fake/ResumeBtn" goes by.
        TypeRegistry::Instance().Register<UI_Fake>("test.UI_Fake");
        screenObj = Make("UI_PauseMenu");
        screen = screenObj->AddComponent<UI_Fake>();
        resume = MakeButton("ResumeBtn", {0, 100});
        quit = MakeButton("QuitBtn", {0, -100});
    }
    // Without a parent the button goes directly on the screen. The size is 200 by 60 around pos,
    // so ResumeBtn at (0, 100) spans x from -100 to 100 and y from 70 to 130.
    SceneObject* MakeButton(const std::string& name, Vector2 pos, SceneObject* parent = nullptr) {
        SceneObject* b = Make(name, parent ? parent : screenObj, pos, 200, 60);
        b->AddComponent<Button>();
        return b;
    }
    // Runs frames between down and up, so the press is seen before the release.
    void TapAt(Vector2 local) {
        Down(1, Screen(local));
        Frames();
        Up(1, Screen(local));
        Frames();
    }
    SceneObject* screenObj;
    UI_Fake* screen;
    SceneObject* resume;
    SceneObject* quit;
};

TEST_F(Buttons, ATouchDownAndUpOnAButtonSendsItsObjectToTheScreen) {
    TapAt({10, 100});
    // Close to the corner of QuitBtn, 10 units inside its left and top edges, to show that the
    // whole area responds.
    TapAt({-90, -80});
    EXPECT_EQ(screen->clicks, (std::vector<std::string>{"ResumeBtn", "QuitBtn"}));
}

TEST_F(Buttons, OnlyATouchThatStartsAndEndsOnTheButtonClicks) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;  // down at the first point, moves, up at the last
        bool sameFrame;
        bool clicks;
    };
    const Case cases[] = {
        {"down and up inside", {{0, 100}, {20, 110}}, false, true},
        {"slides off before release", {{0, 100}, {0, 300}}, false, false},
        {"slides off and back", {{0, 100}, {0, 300}, {5, 95}}, false, true},
        {"starts outside, ends inside", {{0, 300}, {0, 100}}, false, false},
        {"down and up between two frames", {{0, 100}, {0, 100}}, true, true},
    };
    for (const Case& c : cases) {
        screen->clicks.clear();
        Down(1, Screen(c.path.front()));
        if (!c.sameFrame) Frames();
        // Only points between the first and last are moves; the last is passed to the release
        // alone. A two-point path therefore has no move, and its release position must decide by
        // itself whether the touch is still on the button.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            Move(1, Screen(c.path[i]));
            Frames();
        }
        Up(1, Screen(c.path.back()));
        Frames();
        // Sliding off and back still clicks: where the touch begins and ends counts, not the way
        // between.
        EXPECT_EQ(screen->clicks.size(), c.clicks ? 1u : 0u) << c.what;
    }
}

TEST_F(Buttons, TheClickGoesToTheNearestReceiverOnlyOrToAnExplicitTarget) {
    // A backdrop component that forwards clicks itself sits between the
    // button and the screen: the screen must not see the click twice.
    SceneObject* backdrop = Make("UI_BlackBottom", screenObj);
    auto* forwarder = backdrop->AddComponent<UI_Fake>();
    SceneObject* back = MakeButton("BackSprite", {0, 0}, backdrop);
    TapAt({0, 0});
    EXPECT_EQ(forwarder->clicks, (std::vector<std::string>{"BackSprite"}));
    EXPECT_TRUE(screen->clicks.empty());

    SceneObject* elsewhere = Make("Elsewhere");
    auto* other = elsewhere->AddComponent<UI_Fake>();
    // An explicit target replaces the search up the parents, so the forwarder's count stays at 1
    // after the second tap.
    back->GetComponent<Button>()->target = Ref<SceneObject>(elsewhere);
    TapAt({0, 0});
    EXPECT_EQ(other->clicks, (std::vector<std::string>{"BackSprite"}));
    EXPECT_EQ(forwarder->clicks.size(), 1u);
}

TEST_F(Buttons, DisabledButtonsCatchTheTouchButDoNothing) {
    resume->GetComponent<Button>()->SetIsEnabled(false);
    TapAt({0, 100});
    EXPECT_TRUE(screen->clicks.empty());
    // A disabled button still covers what lies behind it, so the pointer counts as over the UI.
    EXPECT_TRUE(WidgetSystem::IsPointerOverUI(Screen({0, 100})));
    resume->GetComponent<Button>()->SetIsEnabled(true);
    TapAt({0, 100});
    EXPECT_EQ(screen->clicks.size(), 1u);
}

TEST_F(Buttons, CodeSubscribersAndTheClickStreamSeeEveryClick) {
    std::vector<std::string> seen, stream;
    // This subscription belongs to one button, whereas the stream below carries clicks from both.
    resume->GetComponent<Button>()->onClick.Connect([&](SceneObject* o) { seen.push_back(o->Name()); });
    int token = WidgetSystem::Clicks().Connect([&](SceneObject* o) { stream.push_back(WidgetSystem::TapNameFor(o)); });
    TapAt({0, 100});
    TapAt({0, -100});
    // The stream is reached through a static call and the lambda refers to a local, so it must not
    // stay connected after the test.
    WidgetSystem::Clicks().Disconnect(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"ResumeBtn"}));
    // Names in the stream have the screen/button form that Tap accepts, so a recorded click can be
    // replayed.
    EXPECT_EQ(stream, (std::vector<std::string>{"UI_PauseMenu/ResumeBtn", "UI_PauseMenu/QuitBtn"}));
}

TEST_F(Buttons, ReplayedTapsFindTheScreenByComponentTypeOrNameAndClickLikeATouch) {
    // A second screen with a same-named button: the tap picks by screen.
    SceneObject* other = Make("UI_Restart");
    auto* otherScreen = other->AddComponent<UI_Fake>();
    MakeButton("QuitBtn", {300, 0}, other);

    Tap("UI_Fake/ResumeBtn");      // by the screen component's simple type name
    Tap("UI_Restart/QuitBtn");     // by the screen object's name
    Tap("UI_PauseMenu/QuitBtn");
    Frames();
    // The first and third taps landed here; the second went to the other screen even though both
    // have a QuitBtn.
    EXPECT_EQ(screen->clicks, (std::vector<std::string>{"ResumeBtn", "QuitBtn"}));
    EXPECT_EQ(otherScreen->clicks, (std::vector<std::string>{"QuitBtn"}));

    quit->SetActive(false);
    Tap("UI_PauseMenu/QuitBtn");
    Tap("UI_Nowhere/QuitBtn");
    Frames();
    // Still 2 from before: neither failed tap clicked anything, and each logs which part of its
    // name was not found.
    EXPECT_EQ(screen->clicks.size(), 2u);
    EXPECT_TRUE(h.log.Contains("warning: Tap \"UI_PauseMenu/QuitBtn\": no active button QuitBtn on UI_PauseMenu"));
    EXPECT_TRUE(h.log.Contains("warning: Tap \"UI_Nowhere/QuitBtn\": no active screen UI_Nowhere"));
}

TEST_F(Buttons, AShortcutKeyClicksTheTopmostButtonListingItOncePerPress) {
    resume->GetComponent<Button>()->keys = {"Escape"};
    // A pause menu opened on top also answers Escape: only it gets the key.
    SceneObject* top = Make("UI_Top");
    auto* topScreen = top->AddComponent<UI_Fake>();
    // The higher depth puts this screen above the pause menu, which decides who gets the key.
    top->AddComponent<Panel>()->depth = 5;
    MakeButton("CloseBtn", {0, 0}, top)->GetComponent<Button>()->keys = {"Escape"};
    Key("Escape", true);
    Frames(3);  // held: still one click
    Key("Escape", false);
    Frames();
    EXPECT_EQ(topScreen->clicks, (std::vector<std::string>{"CloseBtn"}));
    EXPECT_TRUE(screen->clicks.empty());

    // With the top screen inactive, the same key falls through to ResumeBtn.
    top->SetActive(false);
    Key("Escape", true);
    Frames();
    EXPECT_EQ(screen->clicks, (std::vector<std::string>{"ResumeBtn"}));
}

TEST_F(Buttons, HoverNoticesAndPressesTintTheButtonWidget) {
    Widget* w = resume->GetComponent<Widget>();
    auto* b = resume->GetComponent<Button>();
    // Sent straight to the object, so the hover tint is tested without moving a pointer.
    resume->SendMessage("OnHover", true);
    EXPECT_EQ(w->Tint(), b->hoverColor);
    resume->SendMessage("OnHover", false);
    EXPECT_EQ(w->Tint(), Color::White());
    Down(1, Screen({0, 100}));
    Frames();
    EXPECT_EQ(w->Tint(), b->pressedColor);
    Up(1, Screen({0, 100}));
    Frames();
    // The release returns the tint to white, not to the pressed or hover color.
    EXPECT_EQ(w->Tint(), Color::White());
}

}  // namespace
