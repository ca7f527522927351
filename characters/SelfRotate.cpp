/*
 * Turns its object in equal steps: Rotate stores the angle and starts a repeating notice, whose
 * name the constructor has bound to OnRotate.
 */
#include "characters/SelfRotate.h"

#include "engine/core/Transform.h"

namespace orvane::indiegame {

namespace {
const std::string kOnRotate = "OnRotate";
}

SelfRotate::SelfRotate() {
    OnNotice(kOnRotate, [this](const std::any&) { OnRotate(); });
}

void SelfRotate::Rotate(float interval, float angle_) {
    angle = angle_;
    InvokeRepeating(kOnRotate, 0.01f, interval);
}

void SelfRotate::OnRotate() {
    engine::Vector3 e = GetTransform()->EulerAngles();
    e.y += angle;
    GetTransform()->SetEulerAngles(e);
}

}  // namespace orvane::indiegame
