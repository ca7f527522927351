/*
 * Moves and turns objects a little each frame: facing the camera, spinning, turning when the
 * player is near, and swaying. Each component writes straight to its own transform and keeps no
 * link to the others.
 */
#include "effects/Art_Motion.h"

#include "assets/PlayerAssetManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

namespace orvane::indiegame {

namespace {

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone gives an empty string, which matches no axis and so leaves the look
    // target unrestricted.
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void Art_LookCamera::Update() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    engine::Transform* t = GetTransform();
    engine::Vector3 target = cam->GetTransform()->Position();
    const engine::Vector3 own = t->Position();
    const std::string axis = Trimmed(limitAxis);
    // Copying the object's own coordinate flattens the look direction: with "y" it stays level
    // however high the camera is.
    if (axis == "x") target.x = own.x;
    else if (axis == "y") target.y = own.y;
    else if (axis == "z") target.z = own.z;
    t->LookAt(target);
}

void Art_RotateSelf::LateUpdate() {
    // Left also serves for any lockAxis value other than 1 or 2.
    engine::Vector3 axis = engine::Vector3::Left();
    if (lockAxis == static_cast<int>(LockAxis::y)) axis = engine::Vector3::Up();
    else if (lockAxis == static_cast<int>(LockAxis::z)) axis = engine::Vector3::Forward();
    GetTransform()->Rotate(axis, rotateSpeed, space == 1 ? engine::Transform::Space::World : engine::Transform::Space::Self);
}

void Art_RotateSelf_n::OnEnable() {
    auto* pool = orvane::indiegame::PlayerAssetManager::Instance();
    engine::SceneObject* player = pool ? pool->LocalPlayerObj() : nullptr;
    // Looked up on enabling alone; if there is no player yet, Update does nothing until the next
    // enable.
    _target = player ? player->GetTransform() : nullptr;
}

void Art_RotateSelf_n::Update() {
    if (!_target) return;
    engine::Transform* t = GetTransform();
    // Ends the turn: from yaw 0 at speed 3 it stops near 183.
    if (t->EulerAngles().y > 180.f) return;
    if (std::fabs(_target->Position().z - t->Position().z) > distance) return;
    t->Rotate(engine::Vector3::Up(), speed, engine::Transform::Space::Self);
}

void Art_TransformControl::Update() {
    const double now = engine::Time::GameTime();
    engine::Transform* t = GetTransform();
    auto step = [&](Art_TransformAxis& a, engine::Vector3 axis) {
        if (a._rate <= 0 || a._duration <= 0) return;
        a._phi = static_cast<float>(now / a._rate * 2 * std::numbers::pi);
        a._amplitude = std::cos(a._phi) * a._duration;
        // The cosine is added to the position, so it acts as a velocity, and at a steady frame
        // rate a full period roughly cancels out. With _duration 0.1 the largest move is 0.01 per
        // frame.
        t->SetPosition(t->Position() + axis * (a._amplitude * 0.1f));
    };
    step(up_down, engine::Vector3::Up());
    step(left_right, engine::Vector3::Left());
    step(front_back, engine::Vector3::Forward());
}

}  // namespace orvane::indiegame
