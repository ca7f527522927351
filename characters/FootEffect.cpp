/*
 * Steps a material through the frames of a footprint sprite sheet with a routine that a new start
 * replaces.
 */
#include "characters/FootEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace orvane::indiegame {

void FootEffect::Awake() {
    if (engine::Renderer* r = Owner()->GetComponentInChildren<engine::Renderer>(true)) mat = r->GetMaterial();
}

void FootEffect::StartEffect(float duration) {
    // The factor is 1/16 and must stay in step with kFrames: a duration of 0.5 s gives 0.03125 s
    // per frame.
    interval = duration * 0.0625f;
    // Otherwise two routines would write "_Frame" in turn on a reused object.
    if (running_) StopRoutine(running_);
    running_ = StartRoutine(Frames(), "FootEffect");
}

engine::Routine FootEffect::Frames() {
    for (int i = 0; i < kFrames; ++i) {
        if (mat) mat->SetFloat("_Frame", static_cast<float>(i));
        co_await engine::WaitForSeconds(interval);
    }
}

}  // namespace orvane::indiegame
