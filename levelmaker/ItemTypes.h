#pragma once
// Registers the level item classes with the engine's type registry:
//   pellum.levelmaker.SIIControlBase (controller base; register controllers
//     as Register<X_Control, SIIControlBase>("pellum.levelmaker.X_Control")),
//   pellum.levelmaker.ScenceInteractItem, pellum.levelmaker.ScenceInteractReceiver,
//   pellum.levelmaker.ScenceInteractObjectManager, pellum.levelmaker.InteractAssetManager.
// Call at start-up after the framework's, the assets' and the physics'
// registrations; calling again is harmless.
namespace pellum::levelmaker {

void RegisterItemTypes();

}  // namespace pellum::levelmaker
