#pragma once
// Registers the follow cameras with the type registry:
//   orvane.indiegame.FollowCameraBase (abstract use only),
//   orvane.indiegame.FollowCamera_Overlook,
//   orvane.indiegame.FollowCamera_Horizontal (intervalMin, intervalMax).
// Call at start-up
// after the engine's, the effects' and the assets' registrations; calling
// again is harmless.
namespace orvane::indiegame {

void RegisterCameraTypes();

}  // namespace orvane::indiegame
