#pragma once
// PawnSimple: the girl's pawn, on the object's capsule CharacterController.
// Each frame (Update) it moves the controller with the engine's simple move
// (horizontal velocity movingDir x moveSpeed, gravity by the controller),
// then reports the displacement since the last report through OnMoveDelta
// whenever there is one. Facing changes only through SetRotation /
// AddRotation, never through movement. Without a controller nothing moves.
#include "characters/PawnBase.h"

namespace orvane::indiegame {

class PawnSimple : public PawnBase {
public:
    // controller, pawnPitch = the object's yaw, EnableRotation = true.
    void Awake() override;
    void Update() override;

    void Reset() override;
    // movingDir = the object's forward at this call.
    void Move(float speed) override;
    void Move(float speed, engine::Vector3 dir) override;
    using PawnBase::Move;
};

}  // namespace orvane::indiegame
