/*
 * Makes the enemy component classes known to the engine's type registry under names in the
 * "pellum.levelmaker." namespace, together with the parent of each controller and the fields of
 * the area effect.
 */
#include "controls/enemies/EnemyControlTypes.h"

#include "controls/enemies/EnemyAoeEffectCtr.h"
#include "controls/enemies/EnemyColorCtr.h"
#include "controls/enemies/Enemy_Aoe_Control.h"
#include "controls/enemies/Enemy_Control.h"
#include "controls/enemies/Enemy_Invisible_Control.h"
#include "controls/enemies/EnemyLevelPips.h"
#include "controls/enemies/EnemySightFan.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace pellum::levelmaker {

void RegisterEnemyControlTypes() {
    auto& r = engine::TypeRegistry::Instance();
    const std::string ns = "pellum.levelmaker.";
    // The second type argument is the parent class. The controllers go in base first, so
    // EnemyBase_Control and Enemy_Control are already registered when a later line names them as
    // parent.
    r.Register<EnemyBase_Control, SIIControlBase>(ns + "EnemyBase_Control");
    r.Register<Enemy_Control, EnemyBase_Control>(ns + "Enemy_Control");
    r.Register<Enemy_Invisible_Control, Enemy_Control>(ns + "Enemy_Invisible_Control");
    r.Register<Enemy_Aoe_Control, EnemyBase_Control>(ns + "Enemy_Aoe_Control");
    r.Register<EnemySightFan>(ns + "EnemySightFan");
    r.Register<EnemyLevelPips>(ns + "EnemyLevelPips");
    r.Register<EnemyColorCtr>(ns + "EnemyColorCtr");
    r.Register<EnemyAoeEffectCtr>(ns + "EnemyAoeEffectCtr")
        .Field("range", &EnemyAoeEffectCtr::range)
        .Field("effect", &EnemyAoeEffectCtr::effect);
}

}  // namespace pellum::levelmaker
