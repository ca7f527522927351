#pragma once
// The platform of the game binary: every engine system, with real devices
// in a window and null ones for --headless.
//   headless  null renderer (never touches SDL video), null sound device,
//             no video decoding; with --screenshot the renderer is the
//             OpenGL one in a hidden window on SDL's offscreen driver, so
//             the pictures show the frame (the run fails at start, exit
//             status 1, when no such context can be made)
//   window    SDL window with OpenGL 3.3, OpenAL (null sound device when
//             there is no sound card), video decoding
// Physics, navigation and the widget layer run the same in both.
#include "engine/app/Application.h"
#include "engine/render/RenderSystem.h"

#include <memory>

namespace engine {

// `window`: the window to open (size, full screen, vsync, frame cap).
std::unique_ptr<AppPlatform> MakeStandardPlatform(const AppOptions& options, const WindowOptions& window = {});
// Registers every engine component class with the type registry.
void RegisterEngineTypes();

}  // namespace engine
