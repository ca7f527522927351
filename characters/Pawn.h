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
#include "characters/PawnBase.h"

namespace orvane::indiegame {

class Pawn : public PawnBase {
public:
    static constexpr float kGravity = 9.8f;

    bool useGravity = false;
    // Units per second, upward positive.
    float fallSpeed = 0;
    // Units per second squared.
    float gravity = 0;
    int moveFlags = engine::kCollisionNone;
    std::function<void(int flags)> OnCollisionChanged;
    engine::Vector3 moveDelta;
    bool isFreezen = true;

    void Awake() override;
    void Update() override;

    // Also fallSpeed 0, gravity 9.8, useGravity on.
    void Reset() override;
    void Move(float speed) override;
    void Move(float speed, engine::Vector3 dir) override;
    using PawnBase::Move;

    void Freeze();
    void FloatMove();
    void Fall(float fSpeed);
    // Upward at jumpSpeed x 1.5 against gravity 19.6.
    void Jump(float jumpSpeed);
    void Jump(float jumpSpeed, float g);
};

}  // namespace orvane::indiegame
