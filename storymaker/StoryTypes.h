#pragma once
namespace orvane::indiegame {
// Registers the story classes with the type registry.
void RegisterStoryTypes();
}
