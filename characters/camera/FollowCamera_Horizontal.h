#pragma once
// FollowCamera_Horizontal: a perspective side-view camera with fog, a
// field-of-view boost and random lens water drops. Available to SetCamera;
// no code of this game installs it.
//
// Creation (needs inputParam, which SetCamera provides before it): far
// clip 60, white background; the scene fog and the camera's field of view
// are saved, then fog is on, white, exponential squared, density 0.025,
// start 0, end 300; a sphere collider is added; the routine EffectChecking
// starts; the camera is placed at GetPosInWorld; a "lookAt" object is made
// under the target at local position initRot, world rotation identity.
// Each LateUpdate, while following and the target exists: SpeedUp with
// targetTurboMode, else SpeedDown; position = GetPosInWorld (turns with the
// target); then the camera looks at lookAtPoint.
// Destruction restores the field of view and every fog setting, and
// removes lookAtPoint and the sphere collider.
// EffectChecking: wait U(intervalMin, intervalMax) s; the pooled effect
// "jingtoushuidi_<1..3>" under the camera, back to the pool 1.5 s after it
// was created (none with the reduced-motion option); wait 1.5 s; again.
#include "characters/camera/FollowCameraBase.h"

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"

namespace engine {
class SphereCollider;
}

namespace orvane::indiegame {

class FollowCamera_Horizontal : public FollowCameraBase {
public:
    float intervalMin = 1;
    float intervalMax = 3;
    engine::Ref<engine::Transform> lookAtPoint;
    engine::Ref<engine::SphereCollider> _collider;
    bool fog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fieldOfView = 45;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Widens by 60 degrees a second up to 80.
    void SpeedUp();
    // Narrows by 30 degrees a second down to 60.
    void SpeedDown();

    engine::Routine EffectChecking();
};

}  // namespace orvane::indiegame
