#pragma once
// StoryManager decides whether and when a level's story scene plays: once
// per save, at level begin, at level end, or when the girl walks into the
// story's trigger box. A component singleton (StoryManager::Instance()) on
// a kept object of the first scene; it also carries the story's timeline.
//
// Names: level "Level-c-l" -> story "Story-c-l" (also the save key of its
// seen flag, set when the story completes) and companion "NoStory-c-l",
// which plays at Init in place of a story already seen.
//
// Init(level): called by the gaming state once the level scene is loaded,
// before the level-begin trigger. Arms the position check of a Position
// story (first after 1 s, then every 0.2 s, scaled time).
//
// Trigger(type, onComplete) calls onComplete exactly once:
//   - at once when there is no story, it waits for another trigger type, or
//     it was seen;
//   - LevelBegin: after the story (the screen fades in from black again);
//   - Position without GotoNextLevel: after the story;
//   - LevelEnd, or GotoNextLevel set: when the fade to black over the
//     story's last blackScreenTime seconds has ended (about when the story
//     ends; blackScreenTime after the start for a shorter story).
// A LevelBegin story with GotoNextLevel set ends the level before the girl
// exists: its onComplete (which would create her) is not called; the next
// level is requested when the fade to black ends.
//
// A Position story takes the girl, the level items and UI_Main away while it
// plays and gives them back after (or starts the next level with
// GotoNextLevel). Hiding the items stops their controllers' routines, so
// when they are shown again every item object gets the named notice
// kItemsShownNotice ("OnItemsShownAgain"): a controller whose behaviour
// runs on its own (a patrol, a flashing star) registers it with OnNotice and
// starts that behaviour again. The check waits while she is dead, has no control, or
// UI_Main is closed (a camera tour, the end point's walk-out).
#include "storymaker/SMAssets.h"
#include "storymaker/SMEnums.h"

#include "framework/MBSingleton.h"

#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace pellum::storymaker {
class SMTimeLine;
}

namespace orvane::indiegame {

using pellum::storymaker::TriggerType;

class StoryManager : public pellum::common::MBSingleton<StoryManager> {
public:
    static constexpr float kCheckDelay = 1.f;
    static constexpr float kCheckInterval = 0.2f;
    static constexpr const char* kItemsShownNotice = "OnItemsShownAgain";

    std::shared_ptr<pellum::storymaker::SMAssets> smAsset;
    std::string storyName;

    StoryManager();
    void Init(const std::string& levelName);
    void Trigger(TriggerType triggerType, std::function<void()> onComplete);
    void OnCheckPos();
    // Strictly inside the box of the manager's transform (local position,
    // Euler angles and scale of the asset): each coordinate in the
    // transform's local space lies within ±triggerSize of its axis, so the
    // box reaches triggerSize² from its centre along each axis.
    bool CheckInTriggerBox(engine::Vector3 pos) const;

    // The timeline playing now, if any.
    pellum::storymaker::SMTimeLine* CurrentTimeLine() const;
    // Ends a story still playing, its fade timers and the position check:
    // the gaming state calls it when a level is left (restart, menu, next
    // level), so nothing of the old story acts on the next one's loading.
    // A story cut short is not marked seen.
    void StopStory();

private:
    pellum::storymaker::SMTimeLine* GetOrAddTimeLine();
    void ApplyTriggerBox();
    void OnStoryComplete(TriggerType triggerType, std::function<void()> onComplete);
    void StartFadeOut(float storyLength, std::function<void()> onComplete);
    void OnPositionStory();
    void GivePlayerBack();
    static void RequestNextLevel();
};

}  // namespace orvane::indiegame
