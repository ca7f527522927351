#pragma once
// Registers every widget component class with its template fields (the
// JSON forms are documented in each class's header). Registering twice is
// harmless.
//   engine.UIRoot, engine.Panel, engine.Widget, engine.Label, engine.Sprite,
//   engine.TextureWidget, engine.Button, engine.Toggle, engine.PopupList,
//   engine.Grid, engine.Anchor, engine.InputField, engine.UITweenPosition,
//   engine.UITweenScale, engine.UITweenAlpha, engine.UITweenColor,
//   engine.Joystick, engine.ActionButton

namespace engine {
void RegisterWidgetTypes();
}  // namespace engine
