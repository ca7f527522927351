#pragma once
// PawnSimple: the girl's pawn, on the object's capsule CharacterController.
// Each frame (Update) it moves the controller with the engine's simple move
// (horizontal velocity movingDir x moveSpeed, gravity by the controller),
// then reports the displacement since the last report through OnMoveDelta
// whenever there is one. Facing changes only through SetRotation /
// AddRotation, never through movement. Without a controller nothing moves.
#include "characters/IPawn.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

#include <functional>

namespace orvane::indiegame {

class PawnSimple : public engine::Component, public IPawn {
public:
    float moveSpeed = 0;
    float pawnPitch = 0;
    engine::Ref<engine::CharacterController> controller;
    engine::Vector3 movingDir;
    std::function<void(engine::Vector3)> OnMoveDelta;
    engine::Vector3 lastPos;
    engine::Vector3 offsetDelta;

    // controller, pawnPitch = the object's yaw, EnableRotation = true.
    void Awake() override;
    void Update() override;

    bool IsGrounded() const override;
    float PawnPitch() const override { return pawnPitch; }
    float MoveSpeed() const override { return moveSpeed; }
    bool EnableRotation() const override { return enableRotation_; }
    void SetEnableRotation(bool enable) override { enableRotation_ = enable; }

    void Reset() override;
    void Stop() override;
    void Move() override { Move(moveSpeed); }
    // movingDir = the object's forward at this call.
    void Move(float speed) override;
    void Move(float speed, engine::Vector3 dir) override;
    void SetRotation(float pitch) override;
    void SetRotation(engine::Quaternion rotation) override;
    void AddRotation(float pitchAdd) override { SetRotation(pawnPitch + pitchAdd); }

private:
    bool enableRotation_ = false;
};

}  // namespace orvane::indiegame
