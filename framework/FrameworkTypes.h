#pragma once
// Registers the framework's component classes with the engine's type
// registry ("pellum.common.CustomerUpdateMono", "pellum.common.DontDestroy").
// Call at start-up before any object is built; calling again is harmless.
namespace pellum::common {

void RegisterFrameworkTypes();

}  // namespace pellum::common
