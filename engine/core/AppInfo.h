#pragma once
// Who the engine runs: the application hands its name and folder names to
// the engine before anything else (AppHooks::info; tools call Set
// themselves), so nothing in the engine names a game.
//   name    shown to people: the window title, the command-line help
//   folder  the folder of its data ($XDG_DATA_HOME/<folder>), cache
//           ($XDG_CACHE_HOME/<folder>) and installed content
//           (<prefix>/share/<folder>)
//   tag     a name without spaces: screenshot files, the HTTP user agent
// Set before the first use of the paths, the window or a transfer. Main
// thread; read from the transfer worker only after Set.
#include <string>

namespace engine {

struct AppInfo {
    std::string name = "Engine";
    std::string folder = "engine-app";
    std::string tag = "EngineApp";

    static const AppInfo& Current();
    static void Set(AppInfo info);
};

}  // namespace engine
