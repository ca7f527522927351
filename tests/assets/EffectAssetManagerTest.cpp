/*
 * Checks how effects are created, placed and released. Names from the preload list are pooled when
 * InitPool runs and are handed out at once; others are loaded on request, arrive on a later frame
 * and are destroyed on release instead of being queued. Effects can go to a position, under a
 * given transform or under a numbered child of one, and a release can be delayed.
 */
#include "assets/EffectAssetManager.h"

#include "assets/AssetLoader.h"
#include "assets/AssetsTestSupport.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using orvane::indiegame::AssetPoolingItem;
using orvane::indiegame::EffectAssetManager;
using testing_support::AssetsHarness;

namespace {

class EffectAssetManagerTest : public ::testing::Test {
protected:
    // Templates and list have to be in place before InitPool reads them, and the frame afterwards
    // lets the preloading finish. "Sparks" has a template but is not on the list, so it serves as
    // the unpooled effect.
    void SetUp() override {
        h.AddTemplate("Effect/S04_Soul", R"({"name": "S04_Soul", "position": [0, 5, 0]})");
        h.AddTemplate("Effect/S04_ProbeEffect", R"({"name": "S04_ProbeEffect"})");
        h.AddTemplate("Effect/Sparks", R"({"name": "Sparks"})");
        h.WriteContent("Resources/Effect/PreloadList.json", R"(["S04_Soul", "Missing_Effect", "S04_ProbeEffect"])");
        effects = EffectAssetManager::Instance();
        effects->InitPool(1);
        h.RunFrames(1);
    }
    AssetsHarness h;
    EffectAssetManager* effects = nullptr;
};

TEST_F(EffectAssetManagerTest, ThePreloadListFillsThePoolAndAMissingNameOnlyWarns) {
    EXPECT_EQ(effects->PooledCount("S04_Soul"), 1u);
    EXPECT_EQ(effects->PooledCount("S04_ProbeEffect"), 1u);
    EXPECT_FALSE(effects->IsPoolingObject("Missing_Effect"));
    EXPECT_EQ(h.log.Count("warning: Not Find Resource In EffectAssetManager"), 1);
    EXPECT_EQ(effects->Owner()->Name(), "Singleton of orvane.indiegame.EffectAssetManager");
}

// The callback has run by the time CreateEffect returns, so no frame is needed. The given position
// replaces the template's (0, 5, 0), which comes back on release. Only one object was queued, so
// the effect is a copy, and returning it raises the count to 2.
TEST_F(EffectAssetManagerTest, APooledEffectIsPlacedAndCalledBackAtOnce) {
    engine::SceneObject* got = nullptr;
    effects->CreateEffect("S04_Soul", engine::Vector3(4, 0, 2), [&](engine::SceneObject* o) { got = o; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(got->GetTransform()->Position(), engine::Vector3(4, 0, 2));
    EXPECT_TRUE(got->ActiveInHierarchy());

    effects->DestroyEffect(got);
    EXPECT_FALSE(got->ActiveSelf());
    EXPECT_EQ(got->GetTransform()->Parent(), effects->GetTransform());
    EXPECT_EQ(got->GetTransform()->LocalPosition(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(effects->PooledCount("S04_Soul"), 2u);
}

TEST_F(EffectAssetManagerTest, AnUnpooledEffectArrivesOnALaterFrameAndIsDestroyedOnRelease) {
    engine::SceneObject* hand = engine::SceneObject::Create("Hand");
    hand->GetTransform()->SetPosition(engine::Vector3(1, 1, 1));
    // A reference rather than a plain pointer, because the effect is destroyed on release and the
    // test has to see that.
    engine::Ref<engine::SceneObject> got;
    effects->CreateEffect("Sparks", hand->GetTransform(), [&](engine::SceneObject* o) { got = o; });
    EXPECT_FALSE(got);
    h.RunFrames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->GetTransform()->Parent(), hand->GetTransform());
    effects->DestroyEffect(got.Get());
    h.RunFrames(1);
    EXPECT_FALSE(got);

    bool called = false;
    effects->CreateEffect("Nothing", engine::Vector3(0, 0, 0), [&](engine::SceneObject*) { called = true; });
    // A name without a template never calls back. Two frames are run, one more than "Sparks"
    // needed to arrive.
    h.RunFrames(2);
    EXPECT_FALSE(called);
}

// The number is looked up as the name of a child: 3 finds the object "3", and the effect sits
// exactly on it whatever its offset. No child is called "8", so that effect goes under the player
// itself.
TEST_F(EffectAssetManagerTest, AMountedEffectGoesUnderTheNumberedChildAtLocalZero) {
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    engine::SceneObject* mount = engine::SceneObject::Create("3");
    mount->GetTransform()->SetParent(player->GetTransform());
    mount->GetTransform()->SetLocalPosition(engine::Vector3(0, 1, 0));
    engine::SceneObject* got = nullptr;
    effects->CreateEffect("S04_ProbeEffect", 3, player->GetTransform(), [&](engine::SceneObject* o) { got = o; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetTransform()->Parent(), mount->GetTransform());
    EXPECT_EQ(got->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));
    engine::SceneObject* other = nullptr;
    effects->CreateEffect("S04_ProbeEffect", 8, player->GetTransform(), [&](engine::SceneObject* o) { other = o; });
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTransform()->Parent(), player->GetTransform());
}

// Half a second is 30 frames. The 60 frames at time scale 0 do not count, so the effect is still
// active after them; the 40 that follow are enough to release it.
TEST_F(EffectAssetManagerTest, ATimedReleaseWaitsForScaledGameTime) {
    engine::SceneObject* got = nullptr;
    effects->CreateEffect("S04_Soul", engine::Vector3(0, 0, 0), [&](engine::SceneObject* o) { got = o; });
    effects->DestroyEffect(got, 0.5f);
    engine::Time::SetTimeScale(0);
    h.RunFrames(60);
    EXPECT_TRUE(got->ActiveSelf());
    engine::Time::SetTimeScale(1);
    h.RunFrames(40);
    EXPECT_FALSE(got->ActiveSelf());
    EXPECT_EQ(effects->PooledCount("S04_Soul"), 2u);
}

TEST_F(EffectAssetManagerTest, InitialisingAgainDestroysEveryPooledEffectAndReloadsTheList) {
    engine::SceneObject* got = nullptr;
    effects->CreateEffect("S04_Soul", engine::Vector3(0, 0, 0), [&](engine::SceneObject* o) { got = o; });
    effects->DestroyEffect(got);
    // Watches the object through the second InitPool, which destroys it. One frame is enough for
    // both the destruction and the reload, so the count falls from 2 to the 1 that was newly
    // loaded.
    engine::Ref<engine::SceneObject> returned(got);
    effects->InitPool(1);
    h.RunFrames(1);
    EXPECT_FALSE(returned);
    EXPECT_EQ(effects->PooledCount("S04_Soul"), 1u);
}

TEST_F(EffectAssetManagerTest, WithoutAPreloadListThePoolStaysEmpty) {
    std::filesystem::remove(h.root / "content/Resources/Effect/PreloadList.json");
    // The setup has already read the list, so without clearing the cache the removed file could
    // still be served from memory.
    engine::Resources::ClearCache();
    effects->InitPool(1);
    h.RunFrames(1);
    EXPECT_FALSE(effects->IsPoolingObject("S04_Soul"));
    EXPECT_TRUE(h.log.Contains("error: The preload list \"Effect/PreloadList\" is missing"));
}

}  // namespace
