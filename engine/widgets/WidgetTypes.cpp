/*
 * Binds the widget components to the names that data uses for them: a class is entered under a
 * dotted string such as "engine.Label", and its members are attached by pairing a field string
 * with a pointer to member. The work is one straight run of calls on the shared TypeRegistry, with
 * no state kept here. Parents are entered ahead of the classes that name them, so Widget comes
 * before Label and Sprite, and UITweener before its four tweens.
 */
#include "engine/widgets/WidgetTypes.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/UITweener.h"
#include "engine/widgets/Widget.h"

namespace engine {


// The field strings are separate from the C++ member names. Renaming a member breaks the build
// here until its pointer is updated, while changing a string compiles silently and leaves existing
// data that uses the old name unmatched.
void RegisterWidgetTypes() {
    // Bound by reference so that the entries go into the shared registry and not into a local
    // copy.
    auto& r = TypeRegistry::Instance();
    r.Register<UIRoot>("engine.UIRoot").Field("referenceShortSide", &UIRoot::referenceShortSide);
    // Panel and Widget both have a "depth", bound to different members; the class name in front
    // decides which one is meant.
    r.Register<Panel>("engine.Panel")
        .Field("alpha", &Panel::alpha)
        .Field("depth", &Panel::depth)
        .Field("clipping", &Panel::clipping)
        .Field("clipRect", &Panel::clipRect);
    r.Register<Widget>("engine.Widget")
        .Field("width", &Widget::width)
        .Field("height", &Widget::height)
        .Field("pivot", &Widget::pivot)
        .Field("depth", &Widget::depth)
        .Field("color", &Widget::color)
        .Field("raycastTarget", &Widget::raycastTarget);
    // The second template argument names the parent class. Size, pivot, depth and color are listed
    // once, under Widget, and just the text fields are added here.
    r.Register<Label, Widget>("engine.Label")
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("alignment", &Label::alignment)
        .Field("overflow", &Label::overflow)
        .Field("spacingY", &Label::spacingY);
    r.Register<Sprite, Widget>("engine.Sprite")
        .Field("texture", &Sprite::texture)
        .Field("uvRect", &Sprite::uvRect)
        .Field("spriteType", &Sprite::spriteType)
        .Field("border", &Sprite::border)
        .Field("fillDirection", &Sprite::fillDirection)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("invert", &Sprite::invert);
    // Adds no fields of its own. Its parent is Sprite, not Widget, so the chain runs
    // TextureWidget, Sprite, Widget.
    r.Register<TextureWidget, Sprite>("engine.TextureWidget");
    // Registered without a parent, so width or color are not among its fields; those belong to a
    // Widget entry. "keys" names the shortcut keys, and "navigable" decides whether keyboard and
    // pad focus may stop here.
    r.Register<Button>("engine.Button")
        .Field("isEnabled", &Button::isEnabled)
        .Field("notice", &Button::notice)
        .Field("target", &Button::target)
        .Field("tweenTarget", &Button::tweenTarget)
        .Field("hoverColor", &Button::hoverColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("keys", &Button::keys)
        .Field("navigable", &Button::navigable);
    r.Register<Toggle>("engine.Toggle")
        .Field("value", &Toggle::value)
        .Field("group", &Toggle::group)
        .Field("optionCanBeNone", &Toggle::optionCanBeNone)
        .Field("checkmark", &Toggle::checkmark)
        .Field("notice", &Toggle::notice)
        .Field("target", &Toggle::target);
    r.Register<PopupList>("engine.PopupList")
        .Field("items", &PopupList::items)
        .Field("value", &PopupList::value)
        .Field("label", &PopupList::label);
    r.Register<Grid>("engine.Grid")
        .Field("arrangement", &Grid::arrangement)
        .Field("cellWidth", &Grid::cellWidth)
        .Field("cellHeight", &Grid::cellHeight)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("pivot", &Grid::pivot)
        .Field("hideInactive", &Grid::hideInactive)
        .Field("sortByName", &Grid::sortByName);
    // "target" here is Anchor's own member, unrelated to the "target" of Button, Toggle or Slider
    // despite the shared string.
    r.Register<Anchor>("engine.Anchor")
        .Field("target", &Anchor::target)
        .Field("side", &Anchor::side)
        .Field("offset", &Anchor::offset)
        .Field("stretch", &Anchor::stretch)
        .Field("padding", &Anchor::padding);
    r.Register<InputField>("engine.InputField")
        .Field("label", &InputField::label)
        .Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("maxLength", &InputField::maxLength);

    // Holds the timing and playback fields shared by the tweens below, which name it as parent and
    // add just their end points.
    r.Register<UITweener>("engine.UITweener")
        .Field("duration", &UITweener::duration)
        .Field("delay", &UITweener::delay)
        .Field("style", &UITweener::style)
        .Field("ease", &UITweener::ease)
        .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .Field("autoPlay", &UITweener::autoPlay);
    // "from" and "to" are bound per tween class and not in UITweener, so each pair is tied to the
    // class that animates it.
    r.Register<UITweenPosition, UITweener>("engine.UITweenPosition").Field("from", &UITweenPosition::from)
        .Field("to", &UITweenPosition::to);
    r.Register<UITweenScale, UITweener>("engine.UITweenScale").Field("from", &UITweenScale::from)
        .Field("to", &UITweenScale::to);
    r.Register<UITweenAlpha, UITweener>("engine.UITweenAlpha").Field("from", &UITweenAlpha::from)
        .Field("to", &UITweenAlpha::to);
    r.Register<UITweenColor, UITweener>("engine.UITweenColor").Field("from", &UITweenColor::from)
        .Field("to", &UITweenColor::to);

    // The touch and pad dead zones are separate fields, so tuning one leaves the other alone.
    r.Register<Joystick>("engine.Joystick")
        .Field("radius", &Joystick::radius)
        .Field("thumb", &Joystick::thumb)
        .Field("deadZone", &Joystick::deadZone)
        .Field("padDeadZone", &Joystick::padDeadZone)
        .Field("keyboard", &Joystick::keyboard)
        .Field("upKeys", &Joystick::upKeys)
        .Field("downKeys", &Joystick::downKeys)
        .Field("leftKeys", &Joystick::leftKeys)
        .Field("rightKeys", &Joystick::rightKeys)
        .Field("walkKeys", &Joystick::walkKeys)
        .Field("walkToggle", &Joystick::walkToggle);
    r.Register<Slider>("engine.Slider")
        .Field("value", &Slider::value)
        .Field("steps", &Slider::steps)
        .Field("fill", &Slider::fill)
        .Field("thumb", &Slider::thumb)
        .Field("notice", &Slider::notice)
        .Field("target", &Slider::target);
    // While "visible" is off, widgets under the button do not count as shown for
    // WidgetSystem::IsShown.
    r.Register<ActionButton>("engine.ActionButton")
        .Field("visible", &ActionButton::visible)
        .Field("keys", &ActionButton::keys);
}

}  // namespace engine
