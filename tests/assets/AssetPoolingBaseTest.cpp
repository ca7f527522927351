/*
 * Exercises the asset pool through a small pool kind defined here. Objects carrying an
 * AssetPoolingItem are pushed in, wait inactive in a queue under their object name, and are pulled
 * out again, either as themselves or as copies. Clearing the pool and loading from its folder are
 * covered too. The fixture makes a new engine and pool for each test, and the type has to be
 * registered before the singleton is first asked for.
 */
#include "assets/AssetPoolingBase.h"

#include "assets/AssetLoader.h"
#include "assets/AssetsTestSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

using orvane::indiegame::AssetPoolingBase;
using orvane::indiegame::AssetPoolingItem;
using testing_support::AssetsHarness;

namespace orvane::indiegame {
// A pool kind of the tests' own.
class CratePool : public AssetPoolingBase<CratePool> {
public:
    // The folder put before a requested name, so "Big" is loaded from "Crates/Big".
    std::string AssetPath() const override { return "Crates/"; }
};
}  // namespace orvane::indiegame

using orvane::indiegame::CratePool;

namespace {

class AssetPoolingBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry::Instance().Register<CratePool>("orvane.indiegame.CratePool");
        pool = CratePool::Instance();
    }
    // A new active object "Crate" with an item, placed away from the origin.
    AssetPoolingItem* NewCrate() {
        engine::SceneObject* o = engine::SceneObject::Create("Crate");
        // Position and scale are set before the item is added, because the item remembers the
        // placement it finds as the default that a push restores.
        o->GetTransform()->SetLocalPosition(engine::Vector3(1, 2, 3));
        o->GetTransform()->SetLocalScale(engine::Vector3(2, 2, 2));
        return o->AddComponent<AssetPoolingItem>();
    }

    AssetsHarness h;
    CratePool* pool = nullptr;
};

TEST_F(AssetPoolingBaseTest, TheKindsSingletonIsMadeOnceOnANamedObject) {
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Owner()->Name(), "Singleton of orvane.indiegame.CratePool");
    EXPECT_EQ(CratePool::Instance(), pool);
    EXPECT_EQ(pool->ToString(), "[AssetPoolingBase]");
}

// The object is moved to (9, 9, 9), turned and put under another parent after its item was added.
// The push must undo all three, which gives the remembered (1, 2, 3) as a local position under the
// pool.
TEST_F(AssetPoolingBaseTest, AReturnedObjectSitsInactiveUnderThePoolWithItsDefaultPlacement) {
    AssetPoolingItem* item = NewCrate();
    engine::SceneObject* elsewhere = engine::SceneObject::Create("Elsewhere");
    item->GetTransform()->SetParent(elsewhere->GetTransform());
    item->GetTransform()->SetLocalPosition(engine::Vector3(9, 9, 9));
    item->GetTransform()->SetLocalEulerAngles(engine::Vector3(0, 90, 0));

    pool->PushInPool(item);
    EXPECT_TRUE(item->inPool);
    EXPECT_FALSE(item->Owner()->ActiveSelf());
    EXPECT_EQ(item->GetTransform()->Parent(), pool->GetTransform());
    EXPECT_EQ(item->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(item->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    EXPECT_NEAR(item->GetTransform()->LocalEulerAngles().y, 0.f, 1e-4f);
    EXPECT_TRUE(pool->IsPoolingObject("Crate"));
}

// With a single object queued, a pull clones it and leaves the original as the pattern for later
// pulls. Three pulls therefore leave the count at 1, and pushing the three clones back makes it 4.
TEST_F(AssetPoolingBaseTest, OneCopyHandsOutNewObjectsOfTheExactNameAndStaysInside) {
    AssetPoolingItem* pattern = NewCrate();
    pool->PushInPool(pattern);
    std::vector<AssetPoolingItem*> out;
    for (int i = 0; i < 3; ++i) {
        AssetPoolingItem* got = pool->PullOutPool("Crate");
        ASSERT_NE(got, nullptr);
        EXPECT_NE(got, pattern);
        // A clone must carry the exact name, since the name picks the queue it goes back to.
        EXPECT_EQ(got->Owner()->Name(), "Crate");
        EXPECT_TRUE(got->Owner()->ActiveSelf());
        EXPECT_FALSE(got->inPool);
        EXPECT_EQ(got->GetTransform()->Parent(), pool->GetTransform());
        out.push_back(got);
    }
    EXPECT_EQ(pool->PooledCount("Crate"), 1u);
    for (AssetPoolingItem* got : out) pool->PushInPool(got);
    EXPECT_EQ(pool->PooledCount("Crate"), 4u);
    // With more than one, the first queued is handed out itself.
    EXPECT_EQ(pool->PullOutPool("Crate"), pattern);
    EXPECT_EQ(pool->PooledCount("Crate"), 3u);
}

TEST_F(AssetPoolingBaseTest, RefusedPushesLeaveThePoolAsItWas) {
    AssetPoolingItem* item = NewCrate();
    pool->PushInPool(item);
    // The second push of the same item must not queue it twice, or two later pulls could hand out
    // one object to two users.
    pool->PushInPool(item);
    pool->PushInPool(nullptr);
    EXPECT_EQ(h.log.Count("warning: Pushed Object Is Already In Pool!"), 1);
    EXPECT_EQ(h.log.Count("error: Push Null Object Into Pool!"), 1);
    EXPECT_EQ(pool->PooledCount("Crate"), 1u);
}

TEST_F(AssetPoolingBaseTest, PullingAnUnpooledNameIsAnErrorNotACrash) {
    EXPECT_EQ(pool->PullOutPool("Ghost"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: PullOutPool: \"Ghost\" is not pooled in CratePool"));
}

TEST_F(AssetPoolingBaseTest, ClearForgetsTheQueuesAndDestroysEveryChildAtTheEndOfTheFrame) {
    AssetPoolingItem* a = NewCrate();
    pool->PushInPool(a);
    // Only one object is queued, so this pull yields a clone. The pool thus has both a queued and
    // a handed-out child when it is cleared.
    engine::Ref<engine::SceneObject> handedOut = pool->PullOutPool("Crate")->Owner();
    engine::Ref<engine::SceneObject> queued = a->Owner();
    pool->InitPool(1);
    // The queues are empty as soon as InitPool returns, while the objects themselves live until
    // the frame has run.
    EXPECT_FALSE(pool->IsPoolingObject("Crate"));
    h.RunFrames(1);
    EXPECT_FALSE(queued);
    EXPECT_FALSE(handedOut);  // still under the pool: nobody moved it away
}

// Nothing is called back inside GetAsset itself. After one frame both requests are answered in the
// order they were made, and the name without a template gets a null object rather than no call.
TEST_F(AssetPoolingBaseTest, GetAssetLoadsFromThePoolsFolderOnALaterFrame) {
    h.AddTemplate("Crates/Big", R"({"name": "Big"})");
    std::vector<std::string> got;
    pool->GetAsset("Big", [&](engine::SceneObject* o) { got.push_back(o ? o->Name() : "none"); });
    pool->GetAsset("Small", [&](engine::SceneObject* o) { got.push_back(o ? o->Name() : "none"); });
    EXPECT_TRUE(got.empty());
    h.RunFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Big", "none"}));
}

}  // namespace
