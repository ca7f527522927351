#pragma once
// FollowCamera_Overlook: the camera every level installs, in both control
// modes (only the offsets differ). Each LateUpdate, while following and the
// target exists: position = target position + initPos (a world offset, not
// turned with the target), Euler angles = initRot; no damping.
//
// Creation, by RuntimeGlobalValue::CurrentLevelName:
//   "Level-2..."  the descendant "Camera_Effect01" of the camera object gets
//                 local scale (aspect x 1080 / 1920, 1, 1), aspect being the
//                 main camera's width / height, and is activated (a missing
//                 one is logged);
//   "Level-5..."  a DrawLineEffect is added to the camera object.
// Every level: an OccluderFade is added to the camera object when it has
// none, so walls between the camera and the girl fade out of the way.
#include "characters/camera/FollowCameraBase.h"

namespace orvane::indiegame {

class FollowCamera_Overlook : public FollowCameraBase {
public:
    static inline const std::string kEffect01 = "Camera_Effect01";

    void Awake() override;
    void LateUpdate() override;

    // Shows another object for a while (switches, slates, body switches).
    void ChangeTarget(engine::Transform* trans);
};

}  // namespace orvane::indiegame
