#pragma once
// Registers the enemy classes with the type registry:
//   pellum.levelmaker.EnemyBase_Control (an item controller),
//   pellum.levelmaker.Enemy_Control, pellum.levelmaker.Enemy_Invisible_Control,
//   pellum.levelmaker.Enemy_Aoe_Control, pellum.levelmaker.EnemyColorCtr and
//   pellum.levelmaker.EnemyAoeEffectCtr (template fields "range", "effect").
// Call at start-up after RegisterItemTypes; calling again is harmless.
namespace pellum::levelmaker {

void RegisterEnemyControlTypes();

}  // namespace pellum::levelmaker
