/*
 * Registers GameFlow under its scene name and exposes ShadowGround, so scene data can supply the
 * shadow template.
 */
#include "game/flow/GameFlowTypes.h"

#include "game/flow/GameFlow.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterGameFlowTypes() {
    engine::TypeRegistry::Instance()
        .Register<GameFlow>("orvane.indiegame.GameFlow")
        .Field("ShadowGround", &GameFlow::ShadowGround);
}

}  // namespace orvane::indiegame
