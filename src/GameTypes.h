#pragma once
// Registers every component and record class of the engine and the game
// with the type registry. Runs once at start-up, before the first scene.
namespace game_main {
void RegisterAllTypes();
}
