/*
 * Builds error lines that say which enemy a bad value belongs to, falling back from the item tag
 * to the object's name, and to "(no enemy)" when there is no component or owner.
 */
#include "controls/enemies/EnemyLog.h"

#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace pellum::levelmaker::enemies {

std::string EnemyName(const engine::Component* onEnemy) {
    if (!onEnemy || !onEnemy->Owner()) return "(no enemy)";
    if (auto* item = onEnemy->Owner()->GetComponent<ScenceInteractItem>()) return ItemTag(*item);
    return onEnemy->Owner()->Name();
}

void LogBadField(const engine::Component* onEnemy, const std::string& field, const std::string& what) {
    engine::Log::Error(EnemyName(onEnemy) + " " + field + ": " + what);
}

}  // namespace pellum::levelmaker::enemies
