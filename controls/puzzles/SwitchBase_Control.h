#pragma once
// Levers. SwitchBase_Control (derives SIIControlBase) with WallSwitch_Control
// (item type WallSwitch, 10: walls), ColorBoxSwitch_Control (ColorBoxSwitch,
// 16: colour boxes) and SlatesSwitch_Control (SlatesSwitch.h).
//
// Record: simpleData the target ids, comma-separated (every part kept,
// empty ones too). Template: "AButton" (the floating hint; without it the
// switch never reacts, logged at Begin), optionally "AidMark" (the kind's
// symbol for the colour-blind aid, ColourAidMark.h) and an engine.Animator with the
// state "S02_Box01_Switch_AniOpen" on the switch or below it (its update
// mode should be real time: it plays while the game is paused).
//
// The girl inside: hint shown and bobbing, the A button shown, SwitchBorder
// on her OnABtnPressed. A press starts the cut-scene, with the time scale
// at 0 and everything on real time:
//   approach   pawn stopped, UI_Main closed; "Go" (real time); turn to the
//              lever's side point (playerTurnSpeed), walk there
//              (playerWalkSpeed), turn to the lever; "Open" (real time),
//              sound "lagan", 0.7 s later the lever's animator state
//   tour       OnSwitch: the camera target "moveObj" flies (cameraMoveSpeed)
//              to each target in level order, 1.8 s after the pull for the
//              first and 2.0 s after each arrival for the next; on arrival
//              "qiangtixian" and the target's Switch()
//   back       2.0 s after the last arrival it flies back to the girl; then
//              UI_Main shown, "moveObj" destroyed, the camera on her again,
//              time scale 1
// With reduced motion the tour is shorter (TourPace.h). While a cut-scene
// runs further presses are ignored. The side point is
// the lever's local (-0.8, 0, 0) in the world at her height; she turns
// about the vertical only.
//
// Item trace: "pulled" when she pulls the lever (after the approach),
// "switch TYPE#INDEX" for each target switched, "resume" when the game runs
// again.
// Main thread only.
#include "controls/puzzles/PuzzleSteps.h"

#include "levelmaker/SIIControlBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

class SwitchBase_Control : public SIIControlBase {
public:
    static constexpr float animTime = 2.0f;
    static constexpr float switchTime = 1.8f;
    static constexpr float kLeverDelay = 0.7f;
    static constexpr const char* kLeverState = "S02_Box01_Switch_AniOpen";

    std::vector<std::string> switchIds;
    engine::Ref<engine::Transform> floatText;
    engine::Ref<orvane::indiegame::UnitBehaviour> pb;
    engine::Tween curTween_text;
    engine::Tween curTween;
    engine::RoutineHandle timer;
    engine::Ref<engine::SceneObject> camTarget;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;

    virtual void OnSwitch(puzzles::SwitchQueue queue, bool isFisrt);
    virtual std::vector<InteractItemType> Filter() const { return {}; }

    void SwitchBorder();
    puzzles::SwitchQueue GetSwitchControls() const { return puzzles::GetSwitchControls(switchIds, Filter()); }
    static void PauseAllEnemy(bool isPause);

    // A cut-scene is running (presses are ignored).
    bool InSequence() const { return inSequence_; }

protected:
    // The end of every cut-scene: UI_Main, camera back on the girl,
    // "moveObj" gone, time scale 1.
    void Resume();
    // Flies the camera target back to the girl after `delay`, then Resume.
    void FlyBack(float delay);
    void Trace(const std::string& what) const;

    bool inSequence_ = false;

private:
    void Approach();
    void PullLever();
    bool subscribed_ = false;
};

class WallSwitch_Control : public SwitchBase_Control {
public:
    std::vector<InteractItemType> Filter() const override {
        return {InteractItemType::Wall, InteractItemType::NoBorderWall};
    }
};

class ColorBoxSwitch_Control : public SwitchBase_Control {
public:
    std::vector<InteractItemType> Filter() const override { return {InteractItemType::ColorBox}; }
};

}  // namespace pellum::levelmaker
