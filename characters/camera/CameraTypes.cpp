#include "characters/camera/CameraTypes.h"

#include "characters/FollowCameraLink.h"
#include "characters/camera/FollowCamera_Horizontal.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterCameraTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FollowCameraBase>("orvane.indiegame.FollowCameraBase");
    r.Register<FollowCamera_Overlook, FollowCameraBase>("orvane.indiegame.FollowCamera_Overlook");
    r.Register<FollowCamera_Horizontal, FollowCameraBase>("orvane.indiegame.FollowCamera_Horizontal")
        .Field("intervalMin", &FollowCamera_Horizontal::intervalMin)
        .Field("intervalMax", &FollowCamera_Horizontal::intervalMax);

    FollowCameraLink::installOverlook = [](const FollowCameraLink::Setup& s) {
        auto p = std::make_shared<FollowCameraBase::CameraParam>();
        p->lookAtTarget = s.lookAtTarget;
        p->initPos = s.initPos;
        p->initRot = s.initRot;
        p->smoothTime = s.smoothTime;
        p->fov = s.fov;
        p->size = s.size;
        p->isOrthographic = s.isOrthographic;
        FollowCameraBase::SetCamera<FollowCamera_Overlook>(std::move(p));
    };
    FollowCameraLink::setEnableFollow = [](bool enabled) {
        auto* cam = dynamic_cast<FollowCameraBase*>(pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
        if (cam) cam->enableFollow(enabled);
    };
}

}  // namespace orvane::indiegame
