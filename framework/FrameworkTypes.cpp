/*
 * Puts two component classes into the engine's shared type registry, pairing each with the string
 * name passed beside it.
 */
#include "framework/FrameworkTypes.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/core/TypeRegistry.h"

namespace pellum::common {

void RegisterFrameworkTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<CustomerUpdateMono>("pellum.common.CustomerUpdateMono");
    registry.Register<DontDestroy>("pellum.common.DontDestroy");
}

}  // namespace pellum::common
