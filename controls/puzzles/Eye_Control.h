#pragma once
// Eyes. Eye_Control (item type Eye, 20) turns its pupil towards the nearest
// visible player or enemy; EyeClosed_Control (EyeClosed, 21) is an eye that
// starts closed and opens when a music body sounds near it.
//
// Eye: eyeMat is the material of the first mesh renderer on the item or
// below it; the texture offset of its "_eye" is the pupil. Each frame
// (Update), unless a pupil move is running or there is no local player:
// the candidate is the girl unless her object is on layer HideArea (10) or
// tagged "HidePlayer", then every active Enemy_Invisible, Enemy or Enemy_Aoe
// item strictly nearer than the best so far. No candidate: the pupil stays.
// Otherwise d = the direction to it in the eye's local space, normalised,
// times 0.2, and SetEyePos(d.z, -d.x, 0.5 s on a change of target, else 0).
// SetEyePos clamps x to +-0.18 and y to +-0.08; with a time it tweens the
// offset (tracking waits until it is done), else sets it at once.
// Templates lay the eye's UVs out so that this offset moves the pupil
// towards the target as seen from above (u falls towards local +z, v rises
// towards local +x).
//
// EyeClosed: the floats "_Frame" (frameMin 0 closed .. frameMax 7 open) and
// "_Ani_Switch" (1 while fully open) go to eyeMat and to every other
// material below the item that has "_Frame" (the eyelid). Record:
// simpleData = eyeOpenTime, seconds the eye stays open (0 = stays open; a
// text that is not a number counts as 0, with a warning naming the item).
// Open(): when not open, the opening runs over GameSetting::eyeAnimTime s
// of real time; a pending close is stopped; with eyeOpenTime > 0 the close
// waits eyeOpenTime s of game time, then the lid closes over 1 s (real
// time). Opening again while open only restarts the close wait.
// Item trace: "look TARGET" when an eye turns to a new target (TARGET the
// target's item tag, or "girl"); "opening", "opened", "closing", "closed"
// for closed eyes. Main thread only.
#include "levelmaker/SIIControlBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace pellum::levelmaker {

class Eye_Control : public SIIControlBase {
public:
    static constexpr float offsetX_min = -0.18f;
    static constexpr float offsetX_max = 0.18f;
    static constexpr float offsetY_min = -0.08f;
    static constexpr float offsetY_max = 0.08f;
    static constexpr const char* kPupil = "_eye";

    engine::Ref<engine::Transform> lookTarget;
    engine::Ref<engine::Transform> lastLookTarget;
    std::shared_ptr<engine::Material> eyeMat;
    bool inTweening = false;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void Update() override;

    void SetEyePos(float x, float y, float time);
    // The pupil's offset now ((0, 0) without a material).
    engine::Vector2 EyePos() const;

protected:
    // Runs the per-frame tracking once (Update calls it).
    void Track();
    engine::Tween eyeTween_;
};

class EyeClosed_Control : public Eye_Control {
public:
    static constexpr const char* kFrame = "_Frame";
    static constexpr const char* kSwitch = "_Ani_Switch";

    bool isOpened = false;
    engine::RoutineHandle closeTimer;
    float eyeOpenTime = 0;
    float frameMin = 0;
    float frameMax = 7;

    void Begin(ScenceInteractItem* item) override;
    void End() override;

    void Open();
    engine::Routine OnEyeAnim(float fromV, float toV, float duration, std::function<void()> callBack);
    engine::Routine OnCloseEye(float waitTime);

    // "_Frame" of eyeMat's lid now.
    float Frame() const;
    float AniSwitch() const;

private:
    void SetLid(const char* prop, float v);
    std::vector<std::shared_ptr<engine::Material>> lidMats_;
    engine::RoutineHandle anim_;
};

}  // namespace pellum::levelmaker
