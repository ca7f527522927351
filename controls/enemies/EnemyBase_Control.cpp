/*
 * Adds to the base Begin a gravity-free rigid body, reusing one that exists so a repeated Begin
 * adds no second.
 */
#include "controls/enemies/EnemyBase_Control.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace pellum::levelmaker {

void EnemyBase_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    auto* body = Owner()->GetComponent<engine::Rigidbody>();
    if (!body) body = Owner()->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
}

}  // namespace pellum::levelmaker
