#pragma once
namespace orvane::indiegame {
// Registers GameFlow with the type registry (the Boot scene names it).
void RegisterGameFlowTypes();
}
