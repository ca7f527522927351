#pragma once
// Log lines about an enemy's data: they name the enemy by its item tag
// ("Enemy#3", ItemTrace.h) and the field at fault. Main thread only.
#include <string>

namespace engine {
class Component;
}

namespace pellum::levelmaker::enemies {

// The item tag of the level item on the component's object, or the
// object's name when it is not a level item.
std::string EnemyName(const engine::Component* onEnemy);
// Error "<name> <field>: <what>".
void LogBadField(const engine::Component* onEnemy, const std::string& field, const std::string& what);

}  // namespace pellum::levelmaker::enemies
