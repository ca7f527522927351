#include "characters/PawnSimple.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace orvane::indiegame {

float WrapPitch(float pitch) {
    float r = std::fmod(pitch, 360.f);
    if (r < 0) r += 360.f;
    return r >= 360.f ? 0.f : r;
}

void PawnSimple::Awake() {
    controller = GetComponent<engine::CharacterController>();
    pawnPitch = GetTransform()->EulerAngles().y;
    enableRotation_ = true;
}

void PawnSimple::Update() {
    if (engine::CharacterController* cc = controller.Get()) cc->SimpleMove(movingDir * moveSpeed);
    const engine::Vector3 pos = GetTransform()->Position();
    offsetDelta = pos - lastPos;
    if (offsetDelta.Magnitude() > 0) {
        if (OnMoveDelta) OnMoveDelta(offsetDelta);
        lastPos = pos;
    }
}

bool PawnSimple::IsGrounded() const {
    engine::CharacterController* cc = controller.Get();
    return cc && cc->IsGrounded();
}

void PawnSimple::Reset() {
    moveSpeed = 0;
    pawnPitch = 0;
    movingDir = engine::Vector3::Zero();
    lastPos = GetTransform()->Position();
}

void PawnSimple::Stop() {
    movingDir = engine::Vector3::Zero();
    moveSpeed = 0;
}

void PawnSimple::Move(float speed) {
    moveSpeed = speed;
    movingDir = GetTransform()->Forward();
}

void PawnSimple::Move(float speed, engine::Vector3 dir) {
    moveSpeed = speed;
    movingDir = dir;
}

void PawnSimple::SetRotation(float pitch) {
    if (!enableRotation_) return;
    pawnPitch = WrapPitch(pitch);
    GetTransform()->SetRotation(engine::Quaternion::Euler(0, pawnPitch, 0));
}

void PawnSimple::SetRotation(engine::Quaternion rotation) {
    if (!enableRotation_) return;
    GetTransform()->SetRotation(rotation);
}

}  // namespace orvane::indiegame
