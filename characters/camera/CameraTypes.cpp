/*
 * Makes the camera components known to the engine's type registry by name, the base ahead of the
 * two types that give it as their parent.
 */
#include "characters/camera/CameraTypes.h"

#include "characters/camera/FollowCamera_Horizontal.h"
#include "characters/camera/FollowCamera_Overlook.h"
#include "characters/camera/OccluderFade.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterCameraTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FollowCameraBase>("orvane.indiegame.FollowCameraBase");
    r.Register<FollowCamera_Overlook, FollowCameraBase>("orvane.indiegame.FollowCamera_Overlook");
    // Only the two tuning numbers are listed as fields; the saved fog, the look-at point and the
    // collider are filled by Awake at run time.
    r.Register<FollowCamera_Horizontal, FollowCameraBase>("orvane.indiegame.FollowCamera_Horizontal")
        .Field("intervalMin", &FollowCamera_Horizontal::intervalMin)
        .Field("intervalMax", &FollowCamera_Horizontal::intervalMax);
    r.Register<OccluderFade>("orvane.indiegame.OccluderFade")
        .Field("fadedAlpha", &OccluderFade::fadedAlpha)
        .Field("fadeTime", &OccluderFade::fadeTime);
}

}  // namespace orvane::indiegame
