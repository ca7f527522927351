/*
 * Runs a side-view camera that borrows scene-wide fog and the lens: Awake saves and replaces them,
 * and OnDestroy gives them back from the component's members. In between, LateUpdate eases the
 * field of view, then places and aims the camera. A named routine runs beside it and spawns lens
 * effects until OnDestroy stops it.
 */
#include "characters/camera/FollowCamera_Horizontal.h"

#include "game/PlayerSettings.h"

#include "assets/EffectAssetManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>

namespace orvane::indiegame {

namespace {
constexpr const char* kEffectChecking = "EffectChecking";
constexpr float kDropSeconds = 1.5f;
}  // namespace

void FollowCamera_Horizontal::Awake() {
    // The base call comes first because it fills inputParam with the record being installed, which
    // the placement below reads.
    FollowCameraBase::Awake();
    _enableFollow = true;
    targetTurboMode = false;
    engine::Camera* cam = camera();
    if (cam) {
        cam->farClipPlane = 60;
        cam->backgroundColor = engine::Color::White();
    }
    engine::RenderSettingsData& rs = engine::RenderSettings::Get();
    // Fog belongs to the whole scene, so all six values are copied before the first one is
    // written.
    fog = rs.fog;
    fogColor = rs.fogColor;
    fogMode = rs.fogMode;
    fogDensity = rs.fogDensity;
    fogStartDistance = rs.fogStartDistance;
    fogEndDistance = rs.fogEndDistance;
    // SetCamera calls FixCamera only after this, so the value saved is the one from before the new
    // record's fov is applied.
    if (cam) fieldOfView = cam->fieldOfView;
    rs.fog = true;
    rs.fogColor = engine::Color::White();
    rs.fogMode = engine::FogMode::ExponentialSquared;
    rs.fogDensity = 0.025f;
    rs.fogStartDistance = 0;
    rs.fogEndDistance = 300;
    _collider = Owner()->AddComponent<engine::SphereCollider>();
    StartRoutine(EffectChecking(), kEffectChecking);
    // Without a record there is no target to hang the point on; lookAtPoint stays null and
    // LateUpdate skips the aiming.
    if (!inputParam) return;
    GetTransform()->SetPosition(inputParam->GetPosInWorld());
    engine::SceneObject* look = engine::SceneObject::Create("lookAt");
    // As a child of the target, the point follows its moves and turns without further code.
    look->GetTransform()->SetParent(inputParam->lookAtTarget.Get(), false);
    look->GetTransform()->SetLocalPosition(inputParam->initRot);
    look->GetTransform()->SetRotation(engine::Quaternion::Identity());
    lookAtPoint = look->GetTransform();
}

void FollowCamera_Horizontal::SpeedUp() {
    engine::Camera* cam = camera();
    if (!cam) return;
    // At 79.5 with a frame of 0.02 s the step is 1.2, which would give 80.7; min stops it at 80.
    if (cam->fieldOfView < 80) cam->fieldOfView = std::min(80.f, cam->fieldOfView + engine::Time::DeltaTime() * 60);
    else cam->fieldOfView = 80;
}

void FollowCamera_Horizontal::SpeedDown() {
    engine::Camera* cam = camera();
    if (!cam) return;
    // From 60.3 a 0.02 s frame would take off 0.6, and max stops it at 60. A view narrower than
    // 60, such as the default fov of 45, is not eased but set to 60 at once.
    if (cam->fieldOfView > 60) cam->fieldOfView = std::max(60.f, cam->fieldOfView - engine::Time::DeltaTime() * 30);
    else cam->fieldOfView = 60;
}

void FollowCamera_Horizontal::LateUpdate() {
    if (!_enableFollow || !inputParam || !inputParam->lookAtTarget) return;
    if (targetTurboMode) SpeedUp();
    else SpeedDown();
    GetTransform()->SetPosition(inputParam->GetPosInWorld());
    if (lookAtPoint) GetTransform()->LookAt(lookAtPoint.Get());
}

void FollowCamera_Horizontal::OnDestroy() {
    StopRoutine(kEffectChecking);
    if (engine::Camera* cam = camera()) cam->fieldOfView = fieldOfView;
    // The look-at point is an object of its own and goes as a whole; of the collider only the
    // component goes, since it sits on the camera object.
    if (lookAtPoint) engine::SceneObject::Destroy(lookAtPoint->Owner());
    if (_collider) engine::SceneObject::Destroy(_collider.Get());
    engine::RenderSettingsData& rs = engine::RenderSettings::Get();
    rs.fog = fog;
    rs.fogColor = fogColor;
    rs.fogMode = fogMode;
    rs.fogDensity = fogDensity;
    rs.fogStartDistance = fogStartDistance;
    rs.fogEndDistance = fogEndDistance;
}

engine::Routine FollowCamera_Horizontal::EffectChecking() {
    for (;;) {
        // With the default interval of 1 to 3 s and the 1.5 s wait at the end, a new drop comes
        // every 2.5 to 4.5 s.
        co_await engine::WaitForSeconds(engine::Random::Range(intervalMin, intervalMax));
        const int id = engine::Random::Range(1, 4);
        // Reduced motion: no drops on the lens (the draw above still happens,
        // so seeded runs stay the same).
        if (PlayerSettings::Current().reducedMotion) {
            // The same wait as on the normal path, so the rhythm of the draws does not depend on
            // the option.
            co_await engine::WaitForSeconds(kDropSeconds);
            continue;
        }
        if (EffectAssetManager* pool = EffectAssetManager::Instance()) {
            // The callback holds a Ref to the pool and not this camera, so it can test whether the
            // pool still exists when it runs.
            engine::Ref<EffectAssetManager> poolRef = pool;
            pool->CreateEffect("jingtoushuidi_" + std::to_string(id), GetTransform(), [poolRef](engine::SceneObject* fx) {
                if (fx && poolRef) poolRef->DestroyEffect(fx, kDropSeconds);
            });
        }
        co_await engine::WaitForSeconds(kDropSeconds);
    }
}

}  // namespace orvane::indiegame
