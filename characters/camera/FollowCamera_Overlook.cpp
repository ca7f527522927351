/*
 * Holds the camera at a fixed world offset and angle from its target by writing both anew in
 * LateUpdate. Awake sets up the extras of the current level once, at installation. ChangeTarget
 * only edits the record, and the next LateUpdate carries the camera over in one step.
 */
#include "characters/camera/FollowCamera_Overlook.h"

#include "characters/camera/OccluderFade.h"
#include "effects/DrawLineEffect.h"
#include "framework/Helper.h"
#include "game/LevelName.h"
#include "game/RuntimeGlobalValue.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace orvane::indiegame {

void FollowCamera_Overlook::Awake() {
    FollowCameraBase::Awake();
    _enableFollow = true;
    if (!Owner()->GetComponent<OccluderFade>()) Owner()->AddComponent<OccluderFade>();
    const LevelName level = LevelName::Current();
    if (level.HasCameraScreenEffect()) {
        engine::Transform* fx = pellum::common::Helper::FindChildByName(GetTransform(), kEffect01);
        if (!fx) {
            engine::Log::Error("FollowCamera_Overlook: the camera has no \"" + kEffect01 + "\"");
            return;
        }
        engine::Camera* main = engine::Camera::Main();
        if (!main) main = camera();
        const float aspect = main ? main->Aspect() : 16.f / 9.f;
        // At 16:9 the factor is exactly 1 and the width stays as it is; at 4:3 it is 1.333 x
        // 0.5625 = 0.75.
        fx->SetLocalScale({aspect * 1080.f / 1920.f, 1, 1});
        fx->Owner()->SetActive(true);
    } else if (level.HasCameraLineDrawing()) {
        Owner()->AddComponent<DrawLineEffect>();
    }
}

void FollowCamera_Overlook::LateUpdate() {
    if (!_enableFollow || !inputParam) return;
    engine::Transform* target = inputParam->lookAtTarget.Get();
    if (!target) return;
    GetTransform()->SetPosition(target->Position() + inputParam->initPos);
    GetTransform()->SetEulerAngles(inputParam->initRot);
}

void FollowCamera_Overlook::ChangeTarget(engine::Transform* trans) {
    if (!inputParam) inputParam = std::make_shared<CameraParam>();
    // The record is shared, so whoever else holds it sees the new target too; offset and angles
    // stay as they were.
    inputParam->lookAtTarget = trans;
}

}  // namespace orvane::indiegame
