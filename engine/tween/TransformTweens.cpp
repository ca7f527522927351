/*
 * Rotation and path tweens for a transform: Begin captures the start rotation, and Apply writes
 * the pose for an eased fraction, in local or world space.
 */
#include "engine/tween/TweenKinds.h"

namespace engine::tween_detail {

void RotateTween::Begin() {
    from = local ? transform->LocalRotation() : transform->Rotation();
    if (lookAt) {
        Vector3 dir = point - transform->Position();
        // A point at the transform's own position gives no direction, so the rotation stays as it
        // is.
        to = dir.SqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir, up) : from;
    } else if (mode == RotateMode::Shortest) {
        to = Quaternion::Euler(euler);
    }
}

double RotateTween::Distance() const {
    if (lookAt || mode == RotateMode::Shortest) return Quaternion::Angle(from, to);
    return euler.Magnitude();
}

// The added angles are scaled before conversion, so 720 degrees makes two full turns. Multiplying
// on the left turns about the outer axes, on the right about the object's own.
void RotateTween::Apply(float f) {
    Quaternion q;
    if (lookAt || mode == RotateMode::Shortest)
        q = Quaternion::SlerpUnclamped(from, to, f);
    else if (mode == RotateMode::WorldAxisAdd)
        q = (Quaternion::Euler(euler * f) * from).Normalized();
    else
        q = (from * Quaternion::Euler(euler * f)).Normalized();
    local ? transform->SetLocalRotation(q) : transform->SetRotation(q);
}

void PathTween::Apply(float f) {
    Vector3 p = path.PointAt(f);
    local ? transform->SetLocalPosition(p) : transform->SetPosition(p);
}

}  // namespace engine::tween_detail
