#pragma once
// BodySwitch_Control (item type BodySwitch, 24): the girl sends her soul
// into one of the lifeless bodies the switch names and looks around from
// there, then comes back. The game keeps running throughout; only her own
// control is suspended.
//
// Record: simpleData the candidate body ids, comma-separated (every part
// kept, empty ones too); simpleData2 empty, or "x,y,z": the world point
// where the view settles instead of at the body. Template: "AButton" (the
// floating hint; without it the switch never reacts, logged at Begin).
//
// The girl inside: hint shown and bobbing, the A button shown, Switch on
// her OnABtnUp (the button's release; it fires even while her control is
// off, which is how she comes back). A release:
//   start    Show_A_Only and Hide_A_Button true (nothing on screen), pawn
//            stopped, enableControl off; she turns to the switch
//            (playerTurnSpeed, real time); "Open" (real time), "anjian"
//   flight   OnSwitch: the body is chosen among the Body/Body2 items whose
//            id the switch names (level order, shuffled by Helper::RandomList
//            seeded with the whole real seconds since start-up: the same
//            second picks the same body). The soul "S04_Soul" and the camera
//            target "moveObj" fly from her to the body, 1.8 s after the
//            release, at cameraMoveSpeed (real time)
//   probe    on arrival "rentibowen"; "S04_ProbeEffect" grows to 5x over 2 s
//            (real time)
//   settle   the camera target moves at 2 units/s to the view point (the
//            body, or simpleData2); ShowEnemy(true) at the same moment; on
//            arrival the A button alone is shown: inWatching
//   return   (the next release) Hide_A_Button true, ShowEnemy(false); the
//            camera target flies back to her (cameraMoveSpeed, real time);
//            then the controls, the camera and her control are restored
// Releases while a flight runs are ignored.
//
// ShowEnemy(b): the overlay "Camera_Effect02" below the follow camera,
// x-scaled to the screen (OverlayScaleX), fades its material's "_Alpha"
// 0 -> 0.5 (shown) or to 0 and is then deactivated, over
// invisibleEnemyFadeTime of game time; every Enemy_Invisible item fades in
// or out with it.
//
// Caught by an enemy while her soul is out (the game runs on), the view
// comes straight back to her, as a release would bring it.
//
// Whatever goes wrong, she is never left without control: a switch naming
// no existing body, a girl gone before the probe, a probe effect that never
// arrives, or the item recycled mid-sequence all end in the return (or the
// restore at once).
//
// Item trace: "switch" on the release that starts it, "soul TYPE#INDEX"
// for the chosen body, "watching" when the view has settled, "return" on
// the release that ends it, "resume" when her control is back; on each
// Enemy_Invisible item "fade in" / "fade out" as ShowEnemy starts its fade.
// Main thread only.
#include "controls/puzzles/PuzzleSteps.h"

#include "levelmaker/SIIControlBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane::indiegame {
class UnitBehaviour;
class PlayerBehaviour;
}  // namespace orvane::indiegame

namespace pellum::levelmaker {

class BodySwitch_Control : public SIIControlBase {
public:
    static constexpr float animTime = 2.0f;
    static constexpr float switchTime = 1.8f;
    static constexpr float kProbeScale = 5.f;
    static constexpr float kSettleSpeed = 2.f;
    // How long the sequence waits for the probe effect before going on
    // without it (a template that does not exist never calls back).
    static constexpr float kProbeWait = 1.f;
    static constexpr float kOverlayAlpha = 0.5f;
    static constexpr const char* kOverlay = "Camera_Effect02";

    std::vector<std::string> switchIds;
    engine::Ref<engine::Transform> floatText;
    engine::Ref<orvane::indiegame::UnitBehaviour> pb;
    engine::Tween curTween_text;
    engine::Tween curTween;
    engine::RoutineHandle timer;
    engine::Ref<engine::SceneObject> camTarget;
    bool inWatching = false;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;
    void Update() override;

    // The A button's release.
    void Switch();
    virtual void OnSwitch();
    void ShowEnemy(bool b);
    puzzles::SwitchQueue GetSwitchControls(const std::vector<std::string>& ids,
                                           const std::vector<InteractItemType>& types) const {
        return puzzles::GetSwitchControls(ids, types);
    }

    // The overlay's x scale for a screen of `aspect` (width / height): 1 at
    // 16:9.
    static float OverlayScaleX(float aspect) { return aspect * 1080.f / 1920.f; }
    // The candidates shuffled with `seed`; the first is the chosen body
    // (empty when there are none).
    static puzzles::SwitchTarget ChooseBody(const puzzles::SwitchQueue& candidates, int seed);
    // Whole seconds of real time since start-up: presses within the same
    // second send her soul to the same body.
    static int ChoiceSeed();

    // The view point of simpleData2, when it holds three numbers.
    const std::optional<engine::Vector3>& ViewPoint() const { return viewPoint_; }
    // A release started a sequence that has not come back yet.
    bool InSequence() const { return inSequence_; }

private:
    orvane::indiegame::PlayerBehaviour* Player() const;
    void Trace(const std::string& what) const;
    void FlyToBody(engine::Vector3 body, engine::Vector3 from);
    void Probe(engine::Vector3 body);
    void Settle(engine::Vector3 body);
    void Return();
    void Restore();
    void ReleaseEffects();
    void Unsubscribe();

    std::optional<engine::Vector3> viewPoint_;
    bool inSequence_ = false;
    bool subscribed_ = false;
    bool probeArrived_ = false;
    bool returningForDeath_ = false;
    engine::Ref<orvane::indiegame::PlayerBehaviour> subscribedTo_;
    engine::Tween soulTween_;
    engine::Tween probeTween_;
    engine::Tween overlayTween_;
    engine::Ref<engine::SceneObject> soul_;
    engine::Ref<engine::SceneObject> probe_;
    engine::Vector3 probeScale_ = {1, 1, 1};
    // A sequence number: callbacks of a sequence that was cut short (End,
    // a new level) find it changed and do nothing.
    int run_ = 0;
};

}  // namespace pellum::levelmaker
