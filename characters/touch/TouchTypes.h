#pragma once
// Registers the gesture recogniser with the type registry
// (orvane.indiegame.PellumTouch: longTapTime, swipeTolerance,
// swipeDistanceThreshold, uiCompatible, uiLayers, uiCameras) and connects
// it to the global input switch (RuntimeGlobalValue_C::DisableInputEvent)
// and to UICompatibility::SetCompatibility. Calling again is harmless.
namespace orvane::indiegame {

void RegisterTouchTypes();

}  // namespace orvane::indiegame
