/*
 * Passes a stored direction and speed to the controller every frame. The direction is fixed when
 * Move is called, so turning the pawn bends its course only after another Move.
 */
#include "characters/PawnSimple.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvane::indiegame {

void PawnSimple::Awake() {
    controller = GetComponent<engine::CharacterController>();
    // Starting from the object's own yaw lets AddRotation turn relative to how it was placed.
    pawnPitch = GetTransform()->EulerAngles().y;
    enableRotation_ = true;
}

void PawnSimple::Update() {
    // SimpleMove takes a velocity, so frame time is not multiplied in.
    if (engine::CharacterController* cc = controller.Get()) cc->SimpleMove(movingDir * moveSpeed);
    const engine::Vector3 pos = GetTransform()->Position();
    offsetDelta = pos - lastPos;
    if (offsetDelta.Magnitude() > 0) {
        if (OnMoveDelta) OnMoveDelta(offsetDelta);
        lastPos = pos;
    }
}

void PawnSimple::Reset() {
    moveSpeed = 0;
    pawnPitch = 0;
    movingDir = engine::Vector3::Zero();
    lastPos = GetTransform()->Position();
}

void PawnSimple::Move(float speed) {
    moveSpeed = speed;
    movingDir = GetTransform()->Forward();
}

void PawnSimple::Move(float speed, engine::Vector3 dir) {
    moveSpeed = speed;
    movingDir = dir;
}

}  // namespace orvane::indiegame
