#pragma once
// Art_BlinkControl: makes a face blink with blend shape 0 of a skinned mesh.
//
// On creation (Awake) meshRender becomes the last skinned mesh renderer
// under the object (inactive ones too) whose shared mesh has blend shapes.
// While enabled with one, a routine repeats: blink; wait 2 s; blink; blink;
// wait a random time in [intervalMin, intervalMax) (game time). One blink:
// the weight is set to 0, then raised by blendSpeed per frame, set each
// frame while it stays at most 100, clamped to 100 (set), then lowered by
// blendSpeed per frame and set while above 0 (so the last value set may
// stay a little above 0). Weights run 0..100.
//
// Template form:
//   {"type": "orvane.indiegame.Art_BlinkControl", "blendSpeed": 30, "intervalMin": 2, "intervalMax": 4}
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Renderer.h"

namespace orvane::indiegame {

class Art_BlinkControl : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> meshRender;
    float blink = 0;
    float blendSpeed = 30;
    float intervalMin = 2;
    float intervalMax = 4;

    void Awake() override;
    void OnEnable() override;

    // One blink (see above); public for tests and story use.
    engine::Routine Blink();

private:
    engine::Routine Blinking();
};

}  // namespace orvane::indiegame
