/*
 * Turns moments in the walk and run clips into footprints and splash sounds. Start attaches events
 * to the clips, each carrying a notice name and a toe name; the handlers set up in the constructor
 * receive them and pass them to Step. Step asks the effect pool for a footprint and finishes the
 * work in a callback, which places the print, starts its animation and schedules its return. The
 * level name decides which prints are used and whether a ground shadow is added.
 */
#include "characters/FootEffectControl.h"

#include "characters/FootEffect.h"

#include "assets/AudioAssetManager.h"
#include "assets/EffectAssetManager.h"
#include "assets/SoundType.h"
#include "framework/Helper.h"
#include "levelmaker/LightTools.h"
#include "game/LevelName.h"
#include "game/RuntimeGlobalValue.h"
#include "game/FlowPort.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <any>

namespace orvane::indiegame {

namespace {

const std::string kWalkNotice = "OnWalkEffect";
const std::string kRunNotice = "OnRunEffect";
const std::string kSplashSound = "caishui";
constexpr float kWalkAhead = 0.05f;
constexpr float kRunBehind = -0.1f;

// A payload that is not a std::string gives an empty name instead of throwing.
std::string BoneOf(const std::any& arg) {
    if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
    return {};
}

}  // namespace

FootEffectControl::FootEffectControl() {
    // These notice names must match the ones Start puts into the clip events, or the steps go
    // unheard.
    OnNotice(kWalkNotice, [this](const std::any& a) { OnWalkEffect(BoneOf(a)); });
    OnNotice(kRunNotice, [this](const std::any& a) { OnRunEffect(BoneOf(a)); });
}

void FootEffectControl::Start() {
    if (engine::Animation* anim = GetComponentInChildren<engine::Animation>(true)) {
        anim->AddEvent("Go", {0.1524f, kWalkNotice, footPos_R});
        anim->AddEvent("Go", {0.7176f, kWalkNotice, footPos_L});
        anim->AddEvent("Run", {0.048f, kRunNotice, footPos_R});
        anim->AddEvent("Run", {0.464f, kRunNotice, footPos_L});
    }
    footBone_L = pellum::common::Helper::FindChildByName(GetTransform(), footPos_L);
    footBone_R = pellum::common::Helper::FindChildByName(GetTransform(), footPos_R);

    const LevelName level = LevelName::Current();
    if (level.HasFirstFogSteps()) {
        footEffect_walk = "S01_FogSpread";
        footEffect_run = "S01_FogSpread_R1.5";
        effectDuration = 0.5f;
    } else if (level.HasNoFogSteps()) {
        // Empty names make Step skip the footprint, but the splash in water still plays.
        footEffect_walk.clear();
        footEffect_run.clear();
        effectDuration = 0;
    } else {
        footEffect_walk = "S02_FogSpread";
        footEffect_run = "S02_FogSpread_R1.5";
        effectDuration = 1;
    }

    if (level.HasGroundShadows()) {
        IFlowPort* flow = FlowPort::Installed();
        engine::SceneObject* templ = flow ? flow->ShadowGroundTemplate() : nullptr;
        if (templ) {
            // Made a child of the model, at its origin, so that it moves along with it.
            engine::SceneObject* shadow = engine::SceneObject::Instantiate(templ, GetTransform());
            shadow->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            shadowGround = shadow;
        } else {
            engine::Log::Warning("FootEffectControl: no ground shadow template (GameFlow.ShadowGround)");
        }
    }

    if (engine::SkinnedMeshRenderer* skin = GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        LightTools::SwitchLightEffect(skin->SharedMaterial().get());
}

void FootEffectControl::LateUpdate() {
    // As a child the shadow would turn with the model; setting the world rotation again after each
    // update keeps it fixed.
    if (engine::SceneObject* shadow = shadowGround.Get())
        shadow->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
}

void FootEffectControl::OnWalkEffect(const std::string& bone) { Step(footEffect_walk, bone, kWalkAhead); }

void FootEffectControl::OnRunEffect(const std::string& bone) { Step(footEffect_run, bone, kRunBehind); }

void FootEffectControl::Step(const std::string& effect, const std::string& bone, float forwardOffset) {
    // This silences the splash as well as the footprint.
    if (disableEffect) return;
    // An empty name (the levels without footprints) delivers nothing.
    if (!effect.empty())
        if (EffectAssetManager* pool = EffectAssetManager::Instance()) {
            // The callback holds a Ref and copies of the values instead of `this`, so it can find
            // out that the component is gone. The copied duration also keeps one print consistent
            // if effectDuration changes meanwhile.
            engine::Ref<FootEffectControl> self(this);
            const float duration = effectDuration;
            pool->CreateEffect(effect, GetTransform()->Position(), [self, bone, forwardOffset, duration](engine::SceneObject* fx) {
                if (!fx) return;
                EffectAssetManager* pool = EffectAssetManager::Instance();
                FootEffectControl* me = self.Get();
                // Any name other than the left toe's, even an empty one, selects the right toe. A
                // destroyed component or an unresolved bone gives null, and the print goes
                // straight back to the pool.
                engine::Transform* toe = me ? (bone == footPos_L ? me->footBone_L.Get() : me->footBone_R.Get()) : nullptr;
                if (!toe) {
                    engine::Log::Warning("FootEffectControl: no toe bone \"" + bone + "\" for the footprint");
                    if (pool) pool->DestroyEffect(fx);
                    return;
                }
                // With the toe at (2, 0.1, 3) and forward (0, 0, 1), a walking print lands at (2,
                // 0, 3.05) and a running one at (2, 0, 2.9).
                engine::Vector3 p = toe->Position() + me->GetTransform()->Forward() * forwardOffset;
                fx->GetTransform()->SetLocalPosition(engine::Vector3(p.x, 0, p.z));
                FootEffect* print = fx->GetComponent<FootEffect>();
                // Pooled objects keep their FootEffect, so it is added only on first use.
                if (!print) print = fx->AddComponent<FootEffect>();
                print->StartEffect(duration);
                // The same duration drives the animation, so the print is handed back about when
                // its last frame ends.
                if (pool) pool->DestroyEffect(fx, duration);
            });
        }
    if (inWater)
        if (AudioAssetManager* audio = AudioAssetManager::Instance())
            audio->Play(SoundType::GetEffect(kSplashSound), false, 0);
}

}  // namespace orvane::indiegame
