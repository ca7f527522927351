/*
 * Holds the shared grounded check, stop and turning; the yaw overload keeps pawnPitch and the
 * transform in step.
 */
#include "characters/PawnBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace orvane::indiegame {

float WrapPitch(float pitch) {
    float r = std::fmod(pitch, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360 in float; returning 0 keeps the
    // upper bound excluded.
    return r >= 360.f ? 0.f : r;
}

bool PawnBase::IsGrounded() const {
    engine::CharacterController* cc = controller.Get();
    return cc && cc->IsGrounded();
}

void PawnBase::Stop() {
    movingDir = engine::Vector3::Zero();
    moveSpeed = 0;
}

void PawnBase::SetRotation(float pitch) {
    if (!enableRotation_) return;
    pawnPitch = WrapPitch(pitch);
    GetTransform()->SetRotation(engine::Quaternion::Euler(0, pawnPitch, 0));
}

void PawnBase::SetRotation(engine::Quaternion rotation) {
    if (!enableRotation_) return;
    GetTransform()->SetRotation(rotation);
}

}  // namespace orvane::indiegame
