#pragma once
// The level editor and its play-test, wired into the game binary:
//   game --edit LEVEL   opens the editor on LEVEL (its scene and item list)
//   game --play LEVEL   boots the game and goes straight from the start menu
//                       into LEVEL; the run ends when the level is left
//                       (cleared, restarted into another level, or back to
//                       the menu) or the window is closed.
// The editor's play-test runs `game --play LEVEL` as a child process (same
// content, a data folder of its own so the player's save is untouched) and
// reads the level again when it exits. The level name is passed as one
// argument, never through a shell.
#include <string>

namespace game_main {

// Builds the editor (camera, panel, maker) for `level`; false when the
// name is not a plain level name.
bool StartEditor(const std::string& level, const std::string& contentDir);
// Adds the driver that starts `level` once the start menu is up.
void StartPlayMode(const std::string& level);

}  // namespace game_main
