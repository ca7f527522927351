#pragma once
// The game's name and folder names as the engine is told them
// (engine/core/AppInfo.h): the binary passes them in its hooks, the tools
// set them before they look for content.
#include "engine/core/AppInfo.h"

namespace orvane::indiegame {

inline engine::AppInfo GameAppInfo() { return {.name = "Quiet Rooms", .folder = "quiet-rooms", .tag = "QuietRooms"}; }

}  // namespace orvane::indiegame
