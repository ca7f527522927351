#pragma once
namespace orvane::indiegame {
// Registers every component class of this folder with the type registry as
// "orvane.indiegame.<Class>" (the player is built from these names), the
// player states with the class registry, and tells the item receivers how
// to find the unit on an object. Registering twice is harmless.
void RegisterCharacterTypes();
}  // namespace orvane::indiegame
