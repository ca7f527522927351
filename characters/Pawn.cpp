/*
 * Drives a character controller with a velocity built from facing, direction, speed and a
 * separately kept vertical speed. The Move, Jump and Fall calls only set fields; Update turns them
 * into motion, then adjusts the vertical speed and reports the distance covered.
 */
#include "characters/Pawn.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvane::indiegame {

namespace {
constexpr float kReportDistance = 1.f;
constexpr float kTeleportDistance = 500.f;
}  // namespace

void Pawn::Awake() {
    controller = GetComponent<engine::CharacterController>();
    pawnPitch = GetTransform()->EulerAngles().y;
}

void Pawn::Update() {
    const float dt = engine::Time::DeltaTime();
    if (engine::CharacterController* cc = controller.Get()) {
        moveDelta = engine::Quaternion::Euler(0, pawnPitch, 0) * movingDir * moveSpeed;
        // Replaces y, so a vertical part in movingDir has no effect.
        moveDelta.y = fallSpeed;
        // At complete rest the controller is not called, and isFreezen and moveFlags keep their
        // last values.
        if (moveDelta != engine::Vector3::Zero()) {
            isFreezen = moveDelta.x == 0 && moveDelta.z == 0;
            const int flags = cc->Move(moveDelta * dt);
            if (flags != moveFlags) {
                moveFlags = flags;
                if (OnCollisionChanged) OnCollisionChanged(flags);
            }
        }
    }
    // Comes after the move, so a jump from the ground is carried out for one step before the
    // grounded check can clear fallSpeed.
    if (IsGrounded() || !useGravity) fallSpeed = 0;
    else fallSpeed -= gravity * dt;

    const engine::Vector3 pos = GetTransform()->Position();
    // lastPos advances only below, so small steps add up: at 0.4 units a frame, the third frame
    // reports 1.2.
    offsetDelta = pos - lastPos;
    const float moved = offsetDelta.Magnitude();
    if (moved > kTeleportDistance) {
        lastPos = pos;
    } else if (moved > kReportDistance) {
        if (OnMoveDelta) OnMoveDelta(offsetDelta);
        lastPos = pos;
    }
}

void Pawn::Reset() {
    moveSpeed = 0;
    pawnPitch = 0;
    movingDir = engine::Vector3::Zero();
    lastPos = GetTransform()->Position();
    fallSpeed = 0;
    gravity = kGravity;
    useGravity = true;
}

void Pawn::Move(float speed) { Move(speed, engine::Vector3::Forward()); }

void Pawn::Move(float speed, engine::Vector3 dir) {
    // Must precede the assignments, since Reset clears both fields.
    if (isFreezen) Reset();
    moveSpeed = speed;
    movingDir = dir;
}

void Pawn::Freeze() {
    gravity = 0;
    fallSpeed = 0;
    moveSpeed = 0;
}

void Pawn::FloatMove() {
    fallSpeed = 0;
    gravity = 0;
}

void Pawn::Fall(float fSpeed) {
    fallSpeed = fSpeed;
    gravity = kGravity;
}

void Pawn::Jump(float jumpSpeed) {
    // Jump(4) starts at 6 upward; with useGravity on, 19.6 uses that up in about 0.31 seconds.
    fallSpeed = jumpSpeed * 1.5f;
    gravity = kGravity * 2;
}

void Pawn::Jump(float jumpSpeed, float g) {
    fallSpeed = jumpSpeed;
    gravity = g;
}

}  // namespace orvane::indiegame
