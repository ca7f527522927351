#pragma once
// FootEffectControl: footprints under the girl's feet at fixed moments of
// her walk ("Go") and run ("Run") clips, a splash sound in water, and in
// some chapter 4 levels a ground shadow. It goes on the model object (the
// one carrying the animation component); the prepare state adds it once per
// level start.
//
// Start (first frame after it is added): animation events on the model's
// clips ("Go" 0.1524 s right toe, 0.7176 s left toe -> OnWalkEffect; "Run"
// 0.048 s right, 0.464 s left -> OnRunEffect; re-adding on a later level is
// harmless), the toe bones, the effects by level name (Level-1*: the S01
// fog, 0.5 s; Level-3..6*: none; others: the S02 fog, 1 s), the ground
// shadow (GameFlow::ShadowGround) in Level-4* but Level-4-1.
// After every per-frame step (LateUpdate) the shadow's world rotation is
// forced to euler (0, 45, 0).
//
// A step (unless disableEffect): a pooled footprint at the toe (walking 0.05
// ahead of it, running 0.1 behind, on the ground plane y = 0), animated and
// handed back after effectDuration seconds; in water also the sound effect
// "caishui" once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace orvane::indiegame {

class FootEffectControl : public engine::Component {
public:
    static constexpr const char* footPos_L = "Bip001 L Toe0";
    static constexpr const char* footPos_R = "Bip001 R Toe0";

    std::string footEffect_walk = "S01_FogSpread";
    std::string footEffect_run = "S01_FogSpread_R1.5";
    bool disableEffect = false;
    bool inWater = false;
    engine::Ref<engine::Transform> footBone_L;
    engine::Ref<engine::Transform> footBone_R;
    // Seconds a footprint lives and animates.
    float effectDuration = 0.5f;
    engine::Ref<engine::SceneObject> shadowGround;

    FootEffectControl();
    void Start() override;
    void LateUpdate() override;

    // `bone` names the toe ("Bip001 L Toe0" or "Bip001 R Toe0").
    void OnWalkEffect(const std::string& bone);
    void OnRunEffect(const std::string& bone);

private:
    void Step(const std::string& effect, const std::string& bone, float forwardOffset);
};

}  // namespace orvane::indiegame
