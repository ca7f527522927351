#pragma once
// How the player's states reach the follow camera, whose classes live
// beside them but are built on their own. The camera module sets these
// when it registers its types; while they are unset, the prepare state
// makes the camera object without a follow component and the dead state's
// "stop following" does nothing.
#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Transform;
}

namespace orvane::indiegame {

struct FollowCameraLink {
    // The follow camera's parameter record as the prepare state fills it.
    struct Setup {
        engine::Transform* lookAtTarget = nullptr;
        engine::Vector3 initPos;
        engine::Vector3 initRot;  // Euler degrees
        float smoothTime = 0;
        float fov = 45;
        float size = 20;  // orthographic half-height
        bool isOrthographic = false;
    };

    // Installs the overlook follow camera on RuntimeGlobalValue_C::FollowCameraObj
    // with this record (FollowCameraBase::SetCamera<FollowCamera_Overlook>).
    static inline std::function<void(const Setup&)> installOverlook;
    // Sets enableFollow of RuntimeGlobalValue_C::FollowCamera.
    static inline std::function<void(bool)> setEnableFollow;
};

}  // namespace orvane::indiegame
