#pragma once
// EnemyBase_Control: the base of the enemy controllers (Enemy_Control,
// Enemy_Invisible_Control, Enemy_Aoe_Control). Begin makes sure the enemy
// has a rigid body (added when missing) with gravity off, so its trigger
// volume reports the girl and the items it walks through.
#include "levelmaker/SIIControlBase.h"

namespace pellum::levelmaker {

class EnemyBase_Control : public SIIControlBase {
public:
    void Begin(ScenceInteractItem* item) override;
};

}  // namespace pellum::levelmaker
