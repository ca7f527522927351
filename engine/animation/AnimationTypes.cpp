/*
 * Binds the animation components' members to the field names used in templates, and installs the
 * renderer material hooks in the same call, so start-up code has one function to call. The strings
 * are the names template data uses: renaming a member is harmless, while changing a string cuts
 * off the data that already uses it.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/MaterialAccess.h"
#include "engine/core/FieldCodec.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Animation>("engine.Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
    r.RegisterRecord<AnimatorState>("engine.AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
    r.Register<Animator>("engine.Animator")
        .Field("clips", &Animator::clips)
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
    InstallRendererMaterialHooks();
}

}  // namespace engine
