#pragma once
// Pawn: the IPawn contract with its own gravity, falling and jumping, on the
// object's CharacterController (move by delta, collision flags). Available
// to any character; no code of this game adds it.
//
// Differences from PawnSimple: EnableRotation starts false; Move(speed)
// moves along the world forward axis turned by the yaw pawnPitch at every
// step, so the pawn moves along its own facing; a Move while isFreezen (at
// creation, and after a step with no horizontal motion) first calls
// Reset(), which also zeroes the facing and turns gravity on. Each frame
// (Update): the move by (yaw x movingDir x moveSpeed, with y = fallSpeed) x
// frame time, OnCollisionChanged when the flags change, gravity, then
// OnMoveDelta once more than 1 unit has built up since the last report (a
// jump of more than 500 units is a teleport: not reported).
#include "characters/IPawn.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

#include <functional>

namespace orvane::indiegame {

class Pawn : public engine::Component, public IPawn {
public:
    static constexpr float kGravity = 9.8f;

    bool useGravity = false;
    // Units per second, upward positive.
    float fallSpeed = 0;
    float moveSpeed = 0;
    float pawnPitch = 0;
    // Units per second squared.
    float gravity = 0;
    engine::Ref<engine::CharacterController> controller;
    engine::Vector3 movingDir;
    int moveFlags = engine::kCollisionNone;
    std::function<void(engine::Vector3)> OnMoveDelta;
    std::function<void(int flags)> OnCollisionChanged;
    engine::Vector3 lastPos;
    engine::Vector3 offsetDelta;
    engine::Vector3 moveDelta;
    bool isFreezen = true;

    void Awake() override;
    void Update() override;

    bool IsGrounded() const override;
    float PawnPitch() const override { return pawnPitch; }
    float MoveSpeed() const override { return moveSpeed; }
    bool EnableRotation() const override { return enableRotation_; }
    void SetEnableRotation(bool enable) override { enableRotation_ = enable; }

    // Also fallSpeed 0, gravity 9.8, useGravity on.
    void Reset() override;
    void Stop() override;
    void Move() override { Move(moveSpeed); }
    void Move(float speed) override;
    void Move(float speed, engine::Vector3 dir) override;
    void SetRotation(float pitch) override;
    void SetRotation(engine::Quaternion rotation) override;
    void AddRotation(float pitchAdd) override { SetRotation(pawnPitch + pitchAdd); }

    void Freeze();
    void FloatMove();
    void Fall(float fSpeed);
    // Upward at jumpSpeed x 1.5 against gravity 19.6.
    void Jump(float jumpSpeed);
    void Jump(float jumpSpeed, float g);

private:
    bool enableRotation_ = false;
};

}  // namespace orvane::indiegame
