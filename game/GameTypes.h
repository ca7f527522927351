#pragma once
// Start-up registration of the game/ module: its records with the type
// registry and the framework's class-name prefix. Call once, before the
// first scene.
namespace orvane::indiegame {
void RegisterGameTypes();
}
