/*
 * Sets the player up for a level in one routine started on entry to Prepare. It places her on a
 * start point, creates the camera, reads the control mode from the start point's text and hands
 * her over to Stand. The mode and the angle for the stick go into static MoveParam fields, and the
 * camera into RuntimeGlobalValue_C, so other code can use them without reaching this state. A
 * missing start point or an unreadable mode ends the routine early, and she then stays in Prepare.
 */
#include "characters/FootEffectControl.h"
#include "characters/PlayerStates.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "assets/AssetLoader.h"
#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/InteractItemType.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <optional>
#include <vector>

namespace orvane::indiegame {

namespace {

using pellum::common::RuntimeGlobalValue_C;
using pellum::levelmaker::InteractItemType;
using pellum::levelmaker::ScenceInteractItem;
using pellum::levelmaker::ScenceInteractObjectManager;

const std::string kCameraTemplate = "Main3DCamera";
const std::string kBlurEffectClass = "ImageEffect_BlurBox";

// Finds the effect by its class name, so its type need not be known here. The first match wins;
// nullptr when no component has that name.
engine::Component* FindBlurEffect(engine::SceneObject* camera) {
    std::vector<engine::Component*> all;
    camera->GetComponentsInChildren<engine::Component>(all, true);
    for (engine::Component* c : all)
        if (c->SimpleTypeName() == kBlurEffectClass) return c;
    return nullptr;
}

}  // namespace

void P_PrepareState::Enter(UnitBehaviour* owner) {
    P_BaseState::Enter(owner);
    engine::Time::SetTimeScale(1);
    owner->StartRoutine(Prepare(owner), "Prepare");
}

engine::Routine P_PrepareState::Prepare(UnitBehaviour* owner) {
    // Lets Enter return before anything below runs, so the switch to Stand at the end is not made
    // from inside this state's own entry.
    co_await engine::EndOfFrame();

    ScenceInteractObjectManager* items = ScenceInteractObjectManager::Instance();
    std::vector<ScenceInteractItem*> starts;
    if (items) starts = items->GetItemsByType({InteractItemType::StartPoint});
    if (starts.empty()) {
        engine::Log::Error("Not Find StartPoint!");
        co_return;
    }
    ScenceInteractItem* start = starts.front();
    owner->GetTransform()->SetPositionAndRotation(start->GetTransform()->Position(),
                                                  start->GetTransform()->Rotation());

    AssetLoader* loader = AssetLoader::Instance();
    engine::SceneObject* cameraTemplate = loader ? loader->LoadAsset<engine::SceneObject>(kCameraTemplate, "") : nullptr;
    engine::SceneObject* camera = nullptr;
    // A missing template is only a warning: the mode is still set and she still reaches Stand, but
    // SetCamera is skipped further down.
    if (cameraTemplate) {
        camera = engine::SceneObject::Instantiate(cameraTemplate);
        RuntimeGlobalValue_C::FollowCameraObj = camera;
        RuntimeGlobalValue_C::BlurBox = FindBlurEffect(camera);
    } else {
        engine::Log::Warning("Not Find Resource \"" + kCameraTemplate + "\".");
    }

    auto param = std::make_shared<FollowCameraBase::CameraParam>();
    param->lookAtTarget = owner->GetTransform();

    const std::string& modeText = start->InnerData()->simpleData;
    std::optional<int> mode = engine::ParseInt32(modeText);
    if (!mode) {
        engine::Log::Error("StartPoint simpleData is not a control mode: \"" + modeText + "\"");
        co_return;
    }
    // Set before the camera values are chosen, since the branch below reads it back. Any number
    // other than OverLook's takes the side view values.
    MoveParam::Mode = static_cast<MoveParam::EControlMode>(*mode);
    // Pushing the stick straight up faces her along 90 in the view from
    // above; in the side view it is 0, so every push with a rightward part
    // (up or down tilt included) turns her right and every other push left.
    if (MoveParam::Mode == MoveParam::EControlMode::OverLook) {
        // The camera's yaw of 90 equals StartPicth, so a push straight up faces her the way the
        // camera looks.
        param->initPos = engine::Vector3(-10.09f, 11.01f, -1.096f);
        param->initRot = engine::Vector3(45, 90, 0);
        MoveParam::StartPicth = 90;
    } else {
        param->initPos = engine::Vector3(4.43f, 0.58f, 0);
        param->initRot = engine::Vector3(0, -90, 0);
        MoveParam::StartPicth = 0;
    }
    param->size = GameSetting::Instance().cameraFOV1;
    param->isOrthographic = true;
    // The same camera class serves both modes; only the position and rotation in param differ.
    if (camera) FollowCameraBase::SetCamera<FollowCamera_Overlook>(std::move(param));

    // The footsteps go on the object that carries the animation component, which may be a child of
    // hers. Without a controller or a model they are left out.
    if (AnimationController* anim = owner->AnimStats.Get())
        if (engine::Animation* model = anim->_animation.Get()) model->Owner()->AddComponent<FootEffectControl>();

    owner->SwicthTo(PlayerState::Stand);
}

}  // namespace orvane::indiegame
