/*
 * Drives a face's blinking through two nested routines: the outer one sets the rhythm and awaits
 * the inner one for each blink, so blinks cannot overlap within it. The inner one steps the weight
 * frame by frame.
 */
#include "effects/Art_BlinkControl.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace orvane::indiegame {

void Art_BlinkControl::Awake() {
    std::vector<engine::SkinnedMeshRenderer*> skins;
    Owner()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(skins, true);
    for (auto* s : skins)
        if (s->sharedMesh && s->sharedMesh->BlendShapeCount() > 0) meshRender = s;
}

void Art_BlinkControl::OnEnable() {
    if (meshRender) StartRoutine(Blinking(), "Art_BlinkControl");
}

// blendSpeed must be positive for the loops to end. At 30 the weights set are 0, 30, 60, 90, 100,
// 70, 40, 10; the next step gives -20 and is not written.
engine::Routine Art_BlinkControl::Blink() {
    blink = 0;
    if (meshRender) meshRender->SetBlendShapeWeight(0, blink);
    while (blink <= 100) {
        blink += blendSpeed;
        if (blink > 100) break;
        if (meshRender) meshRender->SetBlendShapeWeight(0, blink);
        co_await engine::NextFrame();
    }
    blink = 100;
    if (meshRender) meshRender->SetBlendShapeWeight(0, blink);
    co_await engine::NextFrame();
    while (blink > 0) {
        blink -= blendSpeed;
        if (blink <= 0) break;
        if (meshRender) meshRender->SetBlendShapeWeight(0, blink);
        co_await engine::NextFrame();
    }
}

engine::Routine Art_BlinkControl::Blinking() {
    while (meshRender) {
        co_await Blink();
        co_await engine::WaitForSeconds(2.f);
        co_await Blink();
        co_await Blink();
        co_await engine::WaitForSeconds(engine::Random::Range(intervalMin, intervalMax));
    }
}

}  // namespace orvane::indiegame
