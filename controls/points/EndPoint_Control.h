#pragma once
// EndPoint_Control (item type EndPoint, 2) and EndPoint2_Control (type
// EndPoint2, 3, the same behaviour): reaching one clears the level.
//
// Begin resets IsClear; the girl coming close (TriggerIn with her
// PlayerBehaviour; other units are ignored) sets it and starts OnClear,
// which cannot be interrupted (trace ("item", "EndPoint#INDEX reached")
// first): its first step switches her item receiver
// off. The clear sequence, at the normal time scale (scaled tweens and hub
// timers, so a pause stops it too):
//   1. receiver off, pawn stopped, "Idel" (loop, layer 0, fade 0.5, speed 1),
//      UI_Main closed;
//   Horizontal levels: following off; 1 s later the next level.
//   OverLook levels: "Go"; turn to centerPos = end point + 3 x its right
//   (playerTurnSpeed, degrees a second, linear); walk there
//   (playerWalkSpeed); following off; turn to endPos = centerPos + 15 x its
//   right (playerTurn2Speed); walk there, and 3 s after that walk begins the
//   level-end story (StoryManager::Trigger(LevelEnd)); when the story is over:
//   ISDK::FinishLevel(current level), then the next level.
// "The next level": trace ("level.clear", current level name), then
// LevelManager::GetNextLevel() (which records progress) and the game flow
// to Gaming with enter type Start and that name.
// The girl only turns about the vertical axis (the look point is taken at
// her own height). End kills the running tween; timers already set still
// fire. Main thread only.
#include "levelmaker/SIIControlBase.h"

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <string>

namespace orvane::indiegame {
class PlayerBehaviour;
}

namespace pellum::levelmaker {

class EndPoint_Control : public SIIControlBase {
public:
    // False from the moment any end point begins, true from the moment the
    // girl reaches one; enemies stop chasing while it is true.
    static bool IsClear() { return isClear_; }
    static void SetIsClear(bool value) { isClear_ = value; }

    engine::Tween curTween;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;

    engine::Routine OnClear(orvane::indiegame::PlayerBehaviour* pb);

    // The last step of every clear: trace, next level, game flow.
    static void GotoNextLevel();

private:
    static inline bool isClear_ = false;
};

class EndPoint2_Control : public EndPoint_Control {};

}  // namespace pellum::levelmaker
