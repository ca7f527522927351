#pragma once
// Registers the animation components with the type registry:
// "engine.Animation", "engine.Animator" and the record "engine.AnimatorState".
// Safe to call more than once.
namespace engine {
void RegisterAnimationTypes();
}  // namespace engine
