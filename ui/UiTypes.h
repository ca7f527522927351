#pragma once
// Registers the UI subsystem's component classes with their template
// fields ("orvane.indiegame.UIManager", ".UIBase", every screen class,
// ".UI_BlackBottom", ".UI_Localization", ".UICompatibility", ".LineButton",
// ".GirlUIPosUpdate"). Call at start-up
// after the framework's, game's, assets' and widgets' registration;
// calling again is harmless.
namespace orvane::indiegame {

void RegisterUiTypes();

}  // namespace orvane::indiegame
