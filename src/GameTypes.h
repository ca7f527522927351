#pragma once
// Start-up wiring of the game binary.
#include <map>
#include <string>

namespace game_main {
// Registers every component and record class of the engine and the game
// with the type registry. Runs once at start-up, before the first scene.
void RegisterAllTypes();
// Game options of the command line: "--update-host" before the first
// scene, "--language", "--dev-keys" and "--level" once the start-up load
// has run.
// False (logged) when "--level" names no playable level.
bool CheckLevelOption(const std::map<std::string, std::string>& options);
void ApplyOptionsBeforeBoot(const std::map<std::string, std::string>& options);
void ApplyOptionsAfterBoot(const std::map<std::string, std::string>& options);
}  // namespace game_main
