#include "characters/touch/TouchTypes.h"

#include "characters/touch/PellumTouch.h"

#include "game/RuntimeGlobalValue_C.h"
#include "ui/UICompatibility.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderFields.h"

namespace orvane::indiegame {

void RegisterTouchTypes() {
    engine::TypeRegistry::Instance()
        .Register<PellumTouch>("orvane.indiegame.PellumTouch")
        .Field("longTapTime", &PellumTouch::longTapTime)
        .Field("swipeTolerance", &PellumTouch::swipeTolerance)
        .Field("swipeDistanceThreshold", &PellumTouch::swipeDistanceThreshold)
        .Field("uiCompatible", &PellumTouch::uiCompatible)
        .Field("uiLayers", &PellumTouch::uiLayers)
        .Field("uiCameras", &PellumTouch::uiCameras);
    pellum::common::RuntimeGlobalValue_C::touchRecognizerEnabler = [](bool enabled) {
        if (PellumTouch* t = PellumTouch::Instance.Get()) t->SetEnabled(enabled);
    };
    UICompatibility::applyToTouchLayer = [](bool value) {
        if (PellumTouch* t = PellumTouch::Instance.Get()) t->uiCompatible = value;
    };
}

}  // namespace orvane::indiegame
