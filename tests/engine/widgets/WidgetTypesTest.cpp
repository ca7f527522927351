// Every widget component in its documented JSON form, read through the
// type registry the way screen templates are.
#include "WidgetTestKit.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/UITweener.h"

using namespace engine;

namespace {

// Enum fields are given as plain numbers and the test compares some with the named constants:
// fillDirection 2 must read as Radial360, tween style 2 as PingPong and label alignment 2 as
// Right. Renumbering one of those enums therefore breaks existing templates as well as this test.
// References are paths that start below the template root, so "MenuBtn/Icon" names a child of
// MenuBtn and UI_Main itself is left out.
constexpr const char* kMain = R"({
  "name": "UI_Main",
  "components": [{"type": "engine.Panel", "alpha": 0.8, "depth": 2, "clipping": true,
                  "clipRect": {"x": -600, "y": -300, "width": 1200, "height": 600}}],
  "children": [
    {"name": "touchControlRoot", "children": [
      {"name": "joystick",
       "components": [{"type": "engine.Sprite", "texture": "", "width": 240, "height": 240, "spriteType": 2,
                       "fillDirection": 2, "fillAmount": 0.75, "invert": true, "border": [4, 4, 4, 4],
                       "uvRect": {"x": 0, "y": 0, "width": 0.5, "height": 0.5}, "color": [1, 1, 1, 0.5]},
                      {"type": "engine.Joystick", "radius": 90, "thumb": {"ref": "touchControlRoot/joystick/Thumb"},
                       "deadZone": 0.1, "padDeadZone": 0.3, "keyboard": false},
                      {"type": "engine.Anchor", "side": [0, 0], "offset": [180, 180], "stretch": 0,
                       "padding": [0, 0, 0, 0]}],
       "children": [{"name": "Thumb", "components": [{"type": "engine.Sprite", "width": 100, "height": 100}]}]},
      {"name": "aBtn",
       "components": [{"type": "engine.TextureWidget", "width": 160, "height": 160, "depth": 3},
                      {"type": "engine.ActionButton", "visible": false, "keys": ["Space"]},
                      {"type": "engine.Anchor", "target": {"ref": "touchControlRoot"}, "side": [1, 0],
                       "offset": [-180, 180]}]}]},
    {"name": "MenuBtn",
     "components": [{"type": "engine.Widget", "width": 90, "height": 90, "pivot": [1, 1], "raycastTarget": true},
                    {"type": "engine.Button", "isEnabled": false, "notice": "OnMenu", "keys": ["Escape", "pad:start"],
                     "target": {"ref": ""}, "tweenTarget": {"ref": "MenuBtn/Icon"},
                     "hoverColor": [1, 1, 0, 1], "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [0, 0, 0, 1]},
                    {"type": "engine.UITweenAlpha", "from": 0, "to": 1, "duration": 1.5, "delay": 0.25,
                     "style": 2, "ease": 2, "ignoreTimeScale": true, "autoPlay": false}],
     "children": [{"name": "Icon", "components": [{"type": "engine.Label", "text": "#Menu", "fontSize": 30,
                                                   "alignment": 2, "overflow": 1, "spacingY": 4}]}]},
    {"name": "list",
     "components": [{"type": "engine.Grid", "arrangement": 1, "cellWidth": 120, "cellHeight": 40, "maxPerLine": 3,
                     "pivot": [0.5, 1], "hideInactive": false, "sortByName": true},
                    {"type": "engine.UITweenPosition", "from": [0, 0, 0], "to": [0, 9600, 0]},
                    {"type": "engine.UITweenScale", "from": [1, 0, 1], "to": [1, 1, 1]},
                    {"type": "engine.UITweenColor", "from": [1, 1, 1, 1], "to": [1, 0, 0, 1]}],
     "children": [
       {"name": "Music", "components": [{"type": "engine.Widget"},
                                        {"type": "engine.Toggle", "value": true, "group": 3, "optionCanBeNone": true,
                                         "checkmark": {"ref": "list/Music/Check"}, "notice": "OnSwitch",
                                         "target": {"ref": ""}}],
        "children": [{"name": "Check", "components": [{"type": "engine.Sprite"}]}]},
       {"name": "Lang", "components": [{"type": "engine.PopupList", "items": ["English", "日本語"],
                                       "value": "日本語", "label": {"ref": "list/Lang/Text"}}],
        "children": [{"name": "Text", "components": [{"type": "engine.Label"}]}]},
       {"name": "Name", "components": [{"type": "engine.InputField", "label": {"ref": "list/Name/Text"},
                                       "text": "", "placeholder": "Name", "maxLength": 12}],
        "children": [{"name": "Text", "components": [{"type": "engine.Label"}]}]}]}
  ]
})";

class WidgetTypes : public widget_test::WidgetTest {};

// One template covers many widget types at once, because references between nodes, such as a
// button tinting its icon or a toggle driving its checkmark, can only be checked when both ends
// exist. The test reads values after instantiation, so it covers parsing, reference remapping and
// the first effects of the components together.
TEST_F(WidgetTypes, EveryWidgetReadsItsDocumentedJsonForm) {
    h.AddTemplate("UI/UI_Main", kMain);
    // The assertion that follows is fatal, since a template that failed to load would leave
    // nothing to instantiate.
    SceneObject* tpl = h.engine.LoadTemplate("UI/UI_Main");
    ASSERT_TRUE(tpl);
    // The checks use this copy and not the template, which is what lets the thumb comparison below
    // show that references were remapped during the copy.
    SceneObject* s = SceneObject::Instantiate(tpl, root->GetTransform());
    // Frames must pass before the checks, because some of them look at what the components did,
    // such as placing an anchored node, and not only at the fields that were read.
    Frames();
    // Each logged line becomes its own non-fatal failure, so one run lists every complaint and the
    // field checks below still execute.
    for (const std::string& line : h.log.Lines()) ADD_FAILURE() << line;  // no unknown fields or bad values

    // Paths are relative to the instantiated root, so they match the reference paths in the JSON.
    // The result of Find is used at once without a null check, so a renamed node in the template
    // has to be renamed here too.
    auto find = [&](const char* path) { return s->GetTransform()->Find(path)->Owner(); };
    auto* panel = s->GetComponent<Panel>();
    EXPECT_EQ(panel->depth, 2);
    // The width comes from the nested clipRect object, so this also covers reading a rectangle by
    // its named fields.
    EXPECT_EQ(panel->clipRect.width, 1200);
    auto* js = find("touchControlRoot/joystick")->GetComponent<Joystick>();
    EXPECT_EQ(js->radius, 90);
    EXPECT_EQ(js->thumb.Get(), find("touchControlRoot/joystick/Thumb")->GetTransform()) << "refs point into the copy";
    // The ring is on the same node as the joystick, so this lookup also shows that several
    // components can be declared for one object and found by type.
    auto* ring = find("touchControlRoot/joystick")->GetComponent<Sprite>();
    EXPECT_EQ(ring->fillDirection, Sprite::Radial360);
    EXPECT_TRUE(ring->invert);
    // 0.5 is exactly representable as a float, so equality is fine here. A value such as the
    // panel's alpha of 0.8 would need a float literal or a tolerance.
    EXPECT_EQ(ring->uvRect.width, 0.5f);
    auto* a = find("touchControlRoot/aBtn")->GetComponent<ActionButton>();
    // The JSON field is visible, but the state is read through an accessor, so the check follows
    // what the component reports and not how it stores the value.
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(a->keys, (std::vector<std::string>{"Space"}));
    // Only the presence of the component is checked, which is enough to show that its type name
    // resolved.
    EXPECT_NE(find("touchControlRoot/aBtn")->GetComponent<TextureWidget>(), nullptr);
    auto* menu = find("MenuBtn")->GetComponent<Button>();
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_EQ(menu->notice, "OnMenu");
    EXPECT_EQ(menu->target.Get(), s);
    // Keyboard and pad bindings share one list: "Escape" and "pad:start" give two entries.
    EXPECT_EQ(menu->keys.size(), 2u);
    // The button starts disabled and its tweenTarget is the icon, so the disabled colour must
    // already be on the icon's widget. The label is looked up as a Widget, which works through its
    // base type.
    EXPECT_EQ(find("MenuBtn/Icon")->GetComponent<Widget>()->Tint(), menu->disabledColor);
    auto* fade = find("MenuBtn")->GetComponent<UITweenAlpha>();
    EXPECT_EQ(fade->style, UITweener::PingPong);
    EXPECT_TRUE(fade->ignoreTimeScale);
    EXPECT_EQ(find("MenuBtn/Icon")->GetComponent<Label>()->alignment, Label::Right);
    auto* grid = find("list")->GetComponent<Grid>();
    EXPECT_TRUE(grid->sortByName);
    // The y component is the only one that moves: from 0 to 9600.
    EXPECT_EQ(find("list")->GetComponent<UITweenPosition>()->to.y, 9600);
    auto* toggle = find("list/Music")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(toggle->group, 3);
    // The toggle is on from the start, so the checkmark it references must be fully opaque without
    // any click.
    EXPECT_EQ(find("list/Music/Check")->GetComponent<Widget>()->Alpha(), 1.f);
    // The popup writes its selected item to the referenced label, and the non-ASCII text must
    // survive the trip from JSON to label unchanged.
    EXPECT_EQ(find("list/Lang/Text")->GetComponent<Label>()->Text(), "日本語");
    EXPECT_EQ(find("list/Name/Text")->GetComponent<Label>()->Text(), "Name");
    // The anchored action button sits at the bottom-right of its target.
    Vector3 p = find("touchControlRoot/aBtn")->GetTransform()->LocalPosition();
    // Side [1, 0] picks the right and bottom edges. These are at x = 640 and y = -360, as for a
    // 1280 by 720 area centred on the origin, and the offset [-180, 180] moves the button inwards
    // to x = 460.
    EXPECT_NEAR(p.x, 640 - 180, 1e-3f);
    // The same sum on the vertical axis gives y = -180. The tolerance absorbs rounding in the
    // layout arithmetic.
    EXPECT_NEAR(p.y, -360 + 180, 1e-3f);
}

}  // namespace
