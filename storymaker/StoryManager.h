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

// Where the manager finds a level's story asset: the story player sets
// itself as the manager's assetSource when it wakes and clears it when it
// is destroyed.
class IStoryAssetSource {
public:
    virtual ~IStoryAssetSource() = default;
    // The asset of that name; empty when the level has none.
    virtual std::shared_ptr<StoryAssetInfo> FindStoryAsset(const std::string& name) = 0;
};

class StoryManager : public pellum::common::MBSingleton<StoryManager> {
public:
    // Without a source no level has a story.
    IStoryAssetSource* assetSource = nullptr;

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
