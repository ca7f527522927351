#pragma once
namespace engine {
// Registers the navigation components and their fields:
//   engine.NavMeshStatic    walkable
//   engine.NavMeshAgent     speed, angularSpeed, acceleration, stoppingDistance,
//                           radius, height, updatePosition, updateRotation, areaMask
//   engine.NavMeshObstacle  shape (0 capsule, 1 box), center, size, radius,
//                           height, carving
// Registering twice is harmless.
void RegisterNavigationTypes();
}  // namespace engine
