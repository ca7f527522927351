#pragma once
// PawnBase: what the two pawns (PawnSimple, Pawn) share: the speed, facing
// and direction fields, the object's CharacterController, the move-delta
// report, stopping and turning. Each pawn moves its controller in its own
// way (Update) and has its own Awake, Reset and Move(speed[, dir]).
// Facing changes are ignored while EnableRotation is false, which it is at
// construction.
#include "characters/IPawn.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

#include <functional>

namespace orvane::indiegame {

class PawnBase : public engine::Component, public IPawn {
public:
    float moveSpeed = 0;
    float pawnPitch = 0;
    engine::Ref<engine::CharacterController> controller;
    engine::Vector3 movingDir;
    std::function<void(engine::Vector3)> OnMoveDelta;
    engine::Vector3 lastPos;
    engine::Vector3 offsetDelta;

    bool IsGrounded() const override;
    float PawnPitch() const override { return pawnPitch; }
    float MoveSpeed() const override { return moveSpeed; }
    bool EnableRotation() const override { return enableRotation_; }
    void SetEnableRotation(bool enable) override { enableRotation_ = enable; }

    void Stop() override;
    void Move() override { Move(moveSpeed); }
    using IPawn::Move;
    void SetRotation(float pitch) override;
    void SetRotation(engine::Quaternion rotation) override;
    void AddRotation(float pitchAdd) override { SetRotation(pawnPitch + pitchAdd); }

protected:
    bool enableRotation_ = false;
};

}  // namespace orvane::indiegame
