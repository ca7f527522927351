#pragma once
// Follow cameras: a component on the level's camera object
// (RuntimeGlobalValue_C::FollowCameraObj, made from "Main3DCamera") that
// keeps the camera at an offset from a target transform, normally the girl.
//
// Installing: SetCamera<T>(param) replaces the follow component of the
// camera object: the old one is destroyed at the end of the frame (so both
// exist until then), a new T is added and stored in
// RuntimeGlobalValue_C::FollowCamera, and FixCamera(param) places it. The
// new component already holds `param` in inputParam during its own
// creation step (Awake), which FollowCamera_Horizontal needs.
//
// Placement happens in LateUpdate, after every other component's update,
// so the camera sees the target's final position of the frame. Main
// thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {
class Camera;
}

namespace orvane::indiegame {

class FollowCameraBase : public engine::Component {
public:
    class CameraParam {
    public:
        engine::Ref<engine::Transform> lookAtTarget;
        engine::Vector3 initPos;  // the camera offset
        // Euler degrees of the camera; for FollowCamera_Horizontal the
        // local position of its look-at point.
        engine::Vector3 initRot;
        float smoothTime = 0;
        float fov = 45;
        float size = 20;  // orthographic half-height
        bool isOrthographic = false;

        // initPos from the target's local space to world space; zero
        // without a target.
        engine::Vector3 GetPosInWorld() const;
        // dependOnTargetRot: the Euler angles of a look rotation (world up)
        // along forward turned by initRot, then by the target's rotation;
        // otherwise initRot.
        engine::Vector3 GetRotInWorld(bool dependOnTargetRot) const;
    };

    std::shared_ptr<CameraParam> inputParam;
    bool _enableFollow = true;
    bool targetTurboMode = false;
    // The smoothing window of BeginSmooth; no camera of this game reads it.
    float _smoothPercent = 1;
    float _smoothTime = 0;

    void Awake() override;

    bool enableFollow() const { return _enableFollow; }
    // Turning it on also begins a 1.5 s smoothing window.
    void enableFollow(bool value);

    // Stores cp; without a smoothing time places the camera at once
    // (GetPosInWorld, GetRotInWorld(true)); then sets the projection:
    // orthographic of `size`, or perspective of `fov`.
    virtual void FixCamera(std::shared_ptr<CameraParam> cp);
    virtual void BeginSmooth(float smoothTime);

    // The camera component of this object (or below it).
    engine::Camera* camera() const;

    template <class T>
    static T* SetCamera(std::shared_ptr<CameraParam> param);
    template <class T>
    static T* SetCamera(engine::Transform* target, engine::Vector3 pos, engine::Vector3 rot);

protected:
    // The record SetCamera hands to the component it is adding.
    static inline std::shared_ptr<CameraParam> installing_;
    // The follow component of FollowCameraObj destroyed for a new one;
    // nullptr (logged) without a camera object.
    static engine::SceneObject* ReplaceFollowCamera();
    static void Installed(FollowCameraBase* cam, std::shared_ptr<CameraParam> param);
};

template <class T>
T* FollowCameraBase::SetCamera(std::shared_ptr<CameraParam> param) {
    static_assert(std::is_base_of_v<FollowCameraBase, T>, "SetCamera<T>: T must be a follow camera");
    engine::SceneObject* obj = ReplaceFollowCamera();
    if (!obj) return nullptr;
    if (!param) param = std::make_shared<CameraParam>();
    installing_ = param;
    T* cam = obj->AddComponent<T>();
    installing_.reset();
    Installed(cam, std::move(param));
    return cam;
}

template <class T>
T* FollowCameraBase::SetCamera(engine::Transform* target, engine::Vector3 pos, engine::Vector3 rot) {
    auto p = std::make_shared<CameraParam>();
    p->lookAtTarget = target;
    p->initPos = pos;
    p->initRot = rot;
    return SetCamera<T>(std::move(p));
}

}  // namespace orvane::indiegame
