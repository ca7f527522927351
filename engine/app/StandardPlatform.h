#pragma once
// The platform of the game binary: every engine system, with real devices
// in a window and null ones for --headless.
//   headless  null renderer (never touches SDL video), null sound device,
//             no video decoding
//   window    SDL window with OpenGL 3.3, OpenAL (null sound device when
//             there is no sound card), video decoding
// Physics, navigation and the widget layer run the same in both.
#include "engine/app/Application.h"

#include <memory>

namespace engine {

std::unique_ptr<AppPlatform> MakeStandardPlatform(const AppOptions& options);
// Registers every engine component class with the type registry.
void RegisterEngineTypes();

}  // namespace engine
