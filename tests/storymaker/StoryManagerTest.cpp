#include "storymaker/StoryManager.h"
#include "storymaker/StoryTypes.h"
#include "support/EngineHarness.h"

#include "framework/MBSingleton.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {
class Story : public ::testing::Test {
protected:
    void SetUp() override {
        pellum::common::ResetComponentSingletonsForTests();
        RegisterStoryTypes();
    }
    testing_support::EngineHarness h;
    // Hands out one asset for every name.
    struct OneAsset : IStoryAssetSource {
        std::shared_ptr<StoryAssetInfo> asset;
        std::shared_ptr<StoryAssetInfo> FindStoryAsset(const std::string&) override { return asset; }
    } source;
};
}  // namespace

TEST_F(Story, ALevelWithoutAStoryCompletesEveryTriggerAtOnce) {
    StoryManager* sm = StoryManager::Instance();
    ASSERT_NE(sm, nullptr);
    sm->Init("Level-1-1");
    EXPECT_EQ(sm->storyName, "Story-1-1");
    int done = 0;
    sm->Trigger(TriggerType::LevelBegin, [&] { ++done; });
    sm->Trigger(TriggerType::LevelEnd, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(Story, TriggerBoxReachesTheSizeOnEachLocalAxis) {
    auto asset = std::make_shared<StoryAssetInfo>();
    asset->triggerType = TriggerType::Position;
    asset->triggerPos = {10, 0, 10};
    asset->triggerSize = {2, 1, 2};
    source.asset = asset;
    StoryManager* sm = StoryManager::Instance();
    sm->assetSource = &source;
    sm->Init("Level-2-3");
    EXPECT_TRUE(sm->CheckInTriggerBox({13.9f, 0.5f, 10}));   // local x 1.95
    EXPECT_FALSE(sm->CheckInTriggerBox({14.1f, 0.5f, 10}));  // local x 2.05
    EXPECT_TRUE(sm->IsInvoking("OnCheckPos"));
}

TEST_F(Story, AStoryWaitingForItsOwnTriggerLetsOthersThrough) {
    auto asset = std::make_shared<StoryAssetInfo>();
    asset->triggerType = TriggerType::LevelEnd;
    source.asset = asset;
    StoryManager* sm = StoryManager::Instance();
    sm->assetSource = &source;
    sm->Init("Level-1-2");
    bool begun = false;
    sm->Trigger(TriggerType::LevelBegin, [&] { begun = true; });
    EXPECT_TRUE(begun);
}
