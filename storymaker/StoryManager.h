#pragma once
// StoryManager decides whether and when a level's story scene plays: once
// per save, at level begin, level end or in a trigger box. Reached through
// StoryManager::Instance() (a component singleton).
//
// Story assets ("Story-c-l", companions "NoStory-c-l") and the timeline
// that plays them come with the story player; until a level has an asset,
// every Trigger calls its completion at once, which is exactly the rule for
// a level without a story.
#include "framework/MBSingleton.h"

#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace orvane::indiegame {

enum class TriggerType : int { LevelBegin = 0, LevelEnd = 1, Position = 2 };

// What the manager needs of a story asset.
struct StoryAssetInfo {
    TriggerType triggerType = TriggerType::LevelBegin;
    bool GotoNextLevel = false;
    engine::Vector3 triggerPos, triggerEuler, triggerSize{1, 1, 1};
};

class StoryManager : public pellum::common::MBSingleton<StoryManager> {
public:
    // Finds a story asset by name; empty when the level has none. The story
    // player installs its loader here.
    static inline std::function<std::shared_ptr<StoryAssetInfo>(const std::string& name)> LoadAsset;

    std::shared_ptr<StoryAssetInfo> smAsset;
    std::string storyName;

    StoryManager();
    void Init(const std::string& levelName);
    void Trigger(TriggerType triggerType, std::function<void()> onComplete);
    void OnCheckPos();
    // Strictly inside the box of the manager's transform (local position,
    // Euler angles and scale of the asset): each coordinate in the
    // transform's local space lies within ±triggerSize of its axis.
    bool CheckInTriggerBox(engine::Vector3 pos) const;

private:
    void ApplyTriggerBox();
};

}  // namespace orvane::indiegame
