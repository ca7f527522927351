/*
 * Makes PellumTouch creatable from a template by binding its name and six tuning fields to member
 * pointers; the quoted strings are the template keys, so renaming one breaks templates even though
 * the code still compiles.
 */
#include "characters/touch/TouchTypes.h"

#include "characters/touch/PellumTouch.h"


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
}

}  // namespace orvane::indiegame
