/*
 * Runs toggles through real touch events and watches what they announce. The fixture puts three
 * chapter toggles of group 1 under a map object, whose handlers turn notices into a list of
 * strings, so a test can compare both the content and the order of what happened. A tap goes in as
 * queued touch events and takes effect when a frame runs, while Set() called from code notifies at
 * once, with no frame in between.
 */
#include "WidgetTestKit.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"

#include <any>

using namespace engine;

namespace {

// Stands in for the level map: records toggle changes and chapter clicks,
// and shows a toggle's own sprite exactly while it is off.
struct LevelMap : Component {
    std::vector<std::string> events;
    void Awake() override {
        OnNotice("OnToggleChange", [this](const std::any& a) {
            // The cast needs the notice to carry exactly a Toggle*; with any other type inside,
            // std::any_cast throws.
            Toggle* t = std::any_cast<Toggle*>(a);
            events.push_back(t->Owner()->Name() + (t->Value() ? "=on" : "=off"));
            if (auto* s = t->GetComponent<Sprite>()) s->SetEnabled(!t->Value());
        });
        OnNotice("OnClickEventEntry", [this](const std::any& a) {
            events.push_back("click " + std::any_cast<SceneObject*>(a)->Name());
        });
    }
};

class Toggles : public widget_test::WidgetTest {
protected:
    Toggles() {
        mapObj = Make("UI_LevelMap");
        map = mapObj->AddComponent<LevelMap>();
        // Centres lie 150 apart and widgets are 100 wide, so 50 pixels stay free between
        // neighbours and a tap at a centre meets one chapter.
        for (int i = 0; i < 3; ++i) {
            // A plain widget is the touch area; the sprite comes and goes.
            SceneObject* o = Make("Chapter-" + std::to_string(i + 1), mapObj, {static_cast<float>(i) * 150, 0}, 100, 100);
            o->AddComponent<Sprite>()->SetSize(100, 100);
            auto* t = o->AddComponent<Toggle>();
            t->group = 1;
            o->AddComponent<Button>();
            chapters.push_back(t);
        }
    }
    void TapChapter(int i) {
        Vector2 p = Screen({static_cast<float>(i) * 150, 0});
        Down(1, p);
        Up(1, p);
        Frames();
    }
    SceneObject* mapObj;
    LevelMap* map;
    std::vector<Toggle*> chapters;
};

TEST_F(Toggles, TurningOneOnInAGroupTurnsTheOthersOffAndEachChangeNotifies) {
    chapters[1]->Set(true);
    EXPECT_EQ(map->events, (std::vector<std::string>{"Chapter-2=on"}));
    map->events.clear();

    TapChapter(0);
    // The old toggle goes off before the new one comes on, and the click follows both, so a click
    // handler already sees the group in its final state.
    EXPECT_EQ(map->events, (std::vector<std::string>{"Chapter-2=off", "Chapter-1=on", "click Chapter-1"}));
    EXPECT_TRUE(chapters[0]->Value());
    EXPECT_FALSE(chapters[1]->Value());
    // The handler hid the sprite of the toggle that is on only.
    EXPECT_FALSE(chapters[0]->GetComponent<Sprite>()->Enabled());
    EXPECT_TRUE(chapters[1]->GetComponent<Sprite>()->Enabled());
}

TEST_F(Toggles, ATapCannotTurnOffTheLastToggleOfAGroupUnlessNoneIsAllowed) {
    chapters[2]->Set(true);
    map->events.clear();
    TapChapter(2);
    EXPECT_TRUE(chapters[2]->Value());
    EXPECT_EQ(map->events, (std::vector<std::string>{"click Chapter-3"}));
    // The same tap now gives the opposite result, because this flag lets the group end up with no
    // toggle on.
    for (Toggle* t : chapters) t->optionCanBeNone = true;
    TapChapter(2);
    EXPECT_FALSE(chapters[2]->Value());
}

TEST_F(Toggles, UngroupedTogglesFlipAndShowTheirCheckmark) {
    SceneObject* o = Make("MusicToggle", mapObj, {0, -200}, 80, 80);
    SceneObject* check = Make("Check", o, {}, 40, 40);
    auto* t = o->AddComponent<Toggle>();
    t->checkmark = Ref<Widget>(check->GetComponent<Widget>());
    int changes = 0;
    t->onChange.Connect([&](Toggle*) { ++changes; });
    t->Set(false);  // no change, no notice
    Vector2 p = Screen({0, -200});
    Down(2, p);
    Up(2, p);
    Frames();
    EXPECT_TRUE(t->Value());
    EXPECT_EQ(check->GetComponent<Widget>()->Alpha(), 1.f);
    Down(2, p);
    Up(2, p);
    Frames();
    EXPECT_FALSE(t->Value());
    EXPECT_EQ(check->GetComponent<Widget>()->Alpha(), 0.f);
    // Two taps give two changes; the Set(false) on a toggle that was already off is not counted.
    EXPECT_EQ(changes, 2);
    for (Toggle* c : chapters) EXPECT_FALSE(c->Value()) << "group 0 must not touch other groups";
}

}  // namespace
