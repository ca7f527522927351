/*
 * Turns an offset record into a world pose and swaps the follow component on the shared camera
 * object. In a swap, ReplaceFollowCamera marks the old components for destruction, the new one
 * picks up installing_ in Awake, and Installed then publishes it and calls FixCamera. From then on
 * the LateUpdate of the derived class moves the camera.
 */
#include "characters/camera/FollowCameraBase.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <vector>

namespace orvane::indiegame {

using pellum::common::RuntimeGlobalValue_C;

engine::Vector3 FollowCameraBase::CameraParam::GetPosInWorld() const {
    engine::Transform* t = lookAtTarget.Get();
    return t ? t->TransformPoint(initPos) : engine::Vector3{};
}

engine::Vector3 FollowCameraBase::CameraParam::GetRotInWorld(bool dependOnTargetRot) const {
    if (!dependOnTargetRot) return initRot;
    // Only a direction passes through this step, so roll about the view axis is dropped and
    // LookRotation levels the camera to world up.
    engine::Vector3 dir = engine::Quaternion::Euler(initRot) * engine::Vector3::Forward();
    if (engine::Transform* t = lookAtTarget.Get()) dir = t->TransformDirection(dir);
    return engine::Quaternion::LookRotation(dir, engine::Vector3::Up()).EulerAngles();
}

void FollowCameraBase::Awake() {
    _enableFollow = true;
    targetTurboMode = false;
    // Empty when the component was not added through SetCamera; inputParam then keeps what it had.
    if (installing_) inputParam = installing_;
}

void FollowCameraBase::enableFollow(bool value) {
    _enableFollow = value;
    if (value) BeginSmooth(1.5f);
}

void FollowCameraBase::FixCamera(std::shared_ptr<CameraParam> cp) {
    if (!cp) return;
    inputParam = cp;
    // With a smoothing time the pose is left alone here, and the derived camera's next LateUpdate
    // sets it.
    if (cp->smoothTime != 0) {
        BeginSmooth(cp->smoothTime);
    } else {
        GetTransform()->SetPosition(cp->GetPosInWorld());
        GetTransform()->SetEulerAngles(cp->GetRotInWorld(true));
    }
    if (engine::Camera* cam = camera()) {
        cam->orthographic = cp->isOrthographic;
        if (cp->isOrthographic) cam->orthographicSize = cp->size;
        else cam->fieldOfView = cp->fov;
    }
}

void FollowCameraBase::BeginSmooth(float smoothTime) {
    _smoothPercent = 0;
    _smoothTime = smoothTime;
}

engine::Camera* FollowCameraBase::camera() const {
    if (auto* c = Owner()->GetComponent<engine::Camera>()) return c;
    return Owner()->GetComponentInChildren<engine::Camera>(true);
}

engine::SceneObject* FollowCameraBase::ReplaceFollowCamera() {
    engine::SceneObject* obj = RuntimeGlobalValue_C::FollowCameraObj.Get();
    if (!obj) {
        engine::Log::Error("FollowCameraBase.SetCamera: no camera object (RuntimeGlobalValue_C.FollowCameraObj)");
        return nullptr;
    }
    std::vector<FollowCameraBase*> old;
    obj->GetComponents(old);
    // Until Installed runs, the global is set to the outgoing component, or to null if there was
    // none, so it does not yet name the new camera during that one's Awake.
    RuntimeGlobalValue_C::FollowCamera = old.empty() ? nullptr : old.front();
    for (FollowCameraBase* c : old) engine::SceneObject::Destroy(c);
    return obj;
}

void FollowCameraBase::Installed(FollowCameraBase* cam, std::shared_ptr<CameraParam> param) {
    RuntimeGlobalValue_C::FollowCamera = cam;
    cam->FixCamera(std::move(param));
}

}  // namespace orvane::indiegame
