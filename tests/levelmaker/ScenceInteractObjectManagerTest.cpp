// Building a level's items: one per frame in list order, paused while the
// root is hidden, cleared at level exit.
#include "ItemsHarness.h"

#include "levelmaker/ScenceInteractObjectManager.h"
#include "levelmaker/ItemTrace.h"

#include "engine/core/EventTrace.h"

#include "assets/AssetPoolingItem.h"
#include "framework/GlobalEvent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace items_test {
namespace {

using pellum::common::GlobalEvent;

// Works the manager from the outside: a level is loaded by global event, items appear as frames
// run, and the results are read back through GetItemsByType, the two counters and the Calls() log.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The nested S03_Box01 child gives the layer test something below the item's top object to
        // look at.
        h.AddTemplate("Interact/ColorBox",
                      R"({"name":"ColorBox","children":[{"name":"S03_Box01","components":[{"type":"engine.MeshFilter","mesh":"Cube"}]}]})");
        pool = h.InitItemPool();
        manager = ScenceInteractObjectManager::Instance();
        // The handler captures this fixture while the event hub is a singleton, so TearDown has to
        // take the same handler out again before the fixture is gone.
        GlobalEvent::Instance().Subscribe("LoadInteractObjects_Ok", okHandler);
    }
    void TearDown() override { GlobalEvent::Instance().Unsubscribe("LoadInteractObjects_Ok", okHandler); }

    // Pass a std::string, not a bare literal: std::any would store a literal as const char*, which
    // is not the string the listener looks for.
    void Load(const std::any& payload) { GlobalEvent::Instance().Notify("LoadInteractObjects", payload); }
    // Keeps the order GetItemsByType returns, so tests can compare build order as well as content.
    // The ids are the second argument given to Record.
    std::vector<std::string> BuiltIds(const std::vector<InteractItemType>& types) {
        std::vector<std::string> ids;
        for (ScenceInteractItem* sii : manager->GetItemsByType(types)) ids.push_back(sii->InnerData()->simpleData);
        return ids;
    }

    ItemsHarness h;
    InteractAssetManager* pool = nullptr;
    ScenceInteractObjectManager* manager = nullptr;
    int okCount = 0;
    GlobalEvent::EventHandler okHandler{[this](const std::string&, const std::any&) { ++okCount; }};
};

// The four types repeat in turn, so record i has type i % 4 and each type occurs ten times.
TEST_F(ManagerTest, FortyRecordsAreBuiltOnePerFrameInListOrder) {
    const char* types[] = {"ColorBox", "HideArea", "Eye", "Wall"};
    std::string list = "[";
    std::vector<std::string> expectedTypes;
    for (int i = 0; i < 40; ++i) {
        // The index serves as id and as x position, which makes every record distinguishable and
        // puts no two in the same place.
        list += (i ? "," : "") + Record(types[i % 4], std::to_string(i), float(i), 0);
        expectedTypes.push_back(types[i % 4]);
    }
    h.WriteLevel("Level-1-1", list + "]");

    Load(std::string("Level-1-1"));
    // No frame has run yet, so the event must have been raised inside the Notify call itself.
    EXPECT_EQ(okCount, 1) << "the records are queued and announced at once";
    EXPECT_EQ(manager->ReadyCount(), 40u);
    EXPECT_EQ(manager->BuiltCount(), 0u) << "nothing is built before the frame's late update";

    for (int frame = 1; frame <= 40; ++frame) {
        h.RunFrames(1);
        ASSERT_EQ(manager->BuiltCount(), size_t(frame)) << "frame " << frame;
        if (frame == 10) {
            // After ten frames the records 0 to 9 exist. Those with i % 4 == 0 are 0, 4 and 8;
            // record 12 is still waiting.
            EXPECT_EQ(BuiltIds({InteractItemType::ColorBox}), (std::vector<std::string>{"0", "4", "8"}))
                << "only the items built so far are found";
        }
    }
    // Two frames beyond the last record show that an empty queue adds nothing and repeats nothing.
    h.RunFrames(2);
    EXPECT_EQ(manager->BuiltCount(), 40u);
    EXPECT_EQ(h.builds, expectedTypes);
    // Ten walls and ten hide areas make 20. Just the size is compared, so the order across several
    // types is left open here.
    EXPECT_EQ(BuiltIds({InteractItemType::Wall, InteractItemType::HideArea}).size(), 20u);
}

// The third and fourth arguments of Record are x and z, and the extra text is spliced into the
// record's JSON, which is why it starts with a comma.
TEST_F(ManagerTest, BuiltItemsHangUnderTheRootOnTheItemLayerWithTheirRecordApplied) {
    h.WriteLevel("Level-1-2",
                 "[" + Record("ColorBox", "box", 3, -2, R"(, "rotation":{"x":0, "y":90, "z":0})") + "]");
    Load(std::string("Level-1-2"));
    h.RunFrames(1);
    auto boxes = manager->GetItemsByType({InteractItemType::ColorBox});
    ASSERT_EQ(boxes.size(), 1u);
    engine::SceneObject* go = boxes[0]->Owner();
    EXPECT_EQ(go->Name(), "ColorBox");
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(go->GetTransform()->Parent(), manager->allRoot()->GetTransform());
    EXPECT_EQ(manager->allRoot()->Name(), "_ScenceInteractObjects");
    EXPECT_EQ(go->Layer(), 8);
    // The layer has to reach nested objects too; setting it on the top object alone would fail
    // here.
    EXPECT_EQ(go->GetTransform()->Find("S03_Box01")->Owner()->Layer(), 8);
    EXPECT_NEAR(go->GetTransform()->Position().x, 3, 1e-5);
    EXPECT_NEAR(go->GetTransform()->Position().z, -2, 1e-5);
    EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().y, 90, 1e-3);
    // The controller is begun exactly once, and the entry carries the record's id, so the record
    // is already attached by then.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Begin box"}));
}

// Hiding pauses the queue without losing it: the records stay in line and building resumes at one
// per frame when the root is shown.
TEST_F(ManagerTest, NothingIsBuiltWhileTheRootIsHidden) {
    h.WriteLevel("Level-1-3", "[" + Record("Wall", "a") + "," + Record("Wall", "b") + "]");
    Load(std::string("Level-1-3"));
    manager->SetVisible(false);
    h.RunFrames(5);
    EXPECT_EQ(manager->BuiltCount(), 0u);
    manager->SetVisible(true);
    h.RunFrames(1);
    EXPECT_EQ(manager->BuiltCount(), 1u);
    // Hidden again halfway, with "a" built and "b" still waiting.
    manager->SetVisible(false);
    EXPECT_EQ(manager->GetItemsByType({InteractItemType::Wall}).size(), 1u) << "hidden items are still found";
    h.RunFrames(3);
    manager->SetVisible(true);
    h.RunFrames(1);
    // One visible frame adds "b" alone, and "a" is neither rebuilt nor lost.
    EXPECT_EQ(BuiltIds({InteractItemType::Wall}), (std::vector<std::string>{"a", "b"}));
}

// A failed load is only logged: it raises no Ok event and leaves nothing to build in later frames.
TEST_F(ManagerTest, AMissingListOrPayloadBuildsNothing) {
    Load(std::string("Level-9-9"));
    Load(42);
    h.RunFrames(2);
    EXPECT_TRUE(h.log.Contains("error: Not Find File:Level-9-9"));
    EXPECT_TRUE(h.log.Contains("error: Not Find File:")) << "a payload that is no string reads as an empty name";
    EXPECT_EQ(okCount, 0);
    EXPECT_EQ(manager->BuiltCount(), 0u);
}

TEST_F(ManagerTest, ClearEndsBuiltItemsInBuildOrderAndDropsTheWaitingOnes) {
    h.WriteLevel("Level-2-1", "[" + Record("Star", "s1") + "," + Record("ColorBox", "c1") + "," +
                                  Record("Star", "s2") + "," + Record("Wall", "w1") + "]");
    Load(std::string("Level-2-1"));
    // Three frames build s1, c1 and s2, leaving w1 in the queue for Clear to drop.
    h.RunFrames(3);
    auto built = manager->GetItemsByType({InteractItemType::Star, InteractItemType::ColorBox});
    ASSERT_EQ(built.size(), 3u);
    // Removes the Begin entries so that the next comparison sees nothing but what Clear causes.
    Calls().clear();

    manager->Clear();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"End s1", "End c1", "End s2"}));
    EXPECT_EQ(manager->BuiltCount(), 0u);
    EXPECT_EQ(manager->ReadyCount(), 0u);
    // These pointers are still usable after Clear because items go back to the pool instead of
    // being destroyed.
    for (ScenceInteractItem* sii : built) {
        EXPECT_FALSE(sii->Owner()->ActiveSelf());
        EXPECT_EQ(sii->GetTransform()->Parent(), pool->GetTransform()) << "back under the pool";
        EXPECT_TRUE(sii->GetComponent<orvane::indiegame::AssetPoolingItem>()->inPool);
    }
    // The two returned stars plus the pattern that stayed in the pool throughout.
    EXPECT_EQ(pool->PooledCount("Star"), 3u);
    h.RunFrames(3);
    EXPECT_EQ(manager->BuiltCount(), 0u) << "the dropped record is never built";
}

TEST_F(ManagerTest, ANewLevelTakesItsItemsFromThePoolAgain) {
    // Looked up before any level is loaded, while the pattern is the one pooled ColorBox.
    engine::SceneObject* pattern = pool->GetTransform()->Find("ColorBox")->Owner();
    h.WriteLevel("Level-2-2", "[" + Record("ColorBox", "first") + "]");
    Load(std::string("Level-2-2"));
    h.RunFrames(1);
    engine::SceneObject* firstObject = manager->GetItemsByType({InteractItemType::ColorBox})[0]->Owner();
    EXPECT_NE(firstObject, pattern) << "the last pooled copy stays as the pattern";
    manager->Clear();
    // The pattern and the returned first object. The next level takes the pattern for "x" and
    // leaves the first object behind as the new pattern.
    ASSERT_EQ(pool->PooledCount("ColorBox"), 2u);

    h.WriteLevel("Level-2-3", "[" + Record("ColorBox", "x") + "," + Record("ColorBox", "y") + "]");
    Load(std::string("Level-2-3"));
    h.RunFrames(2);
    auto boxes = manager->GetItemsByType({InteractItemType::ColorBox});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Owner(), pattern) << "with two pooled, the first is handed out itself";
    // "y" was copied from the last pooled object, so the count falls from 2 to 1 and no further.
    EXPECT_EQ(pool->PooledCount("ColorBox"), 1u);
    // The source of this copy was used in the earlier level and already has a controller. Building
    // must reuse the copied controller and point ownerSII at the new item, or events would reach
    // the wrong one.
    std::vector<SIIControlBase*> controls;
    boxes[1]->Owner()->GetComponents(controls);
    ASSERT_EQ(controls.size(), 1u) << "a copy of a used item keeps one controller";
    EXPECT_EQ(controls[0]->ownerSII.Get(), boxes[1]);
    EXPECT_EQ(Calls().back(), "Begin y");
}

// The manager must notice that its root is gone instead of handing out the old pointer. After the
// destroy, first serves for comparison and is not dereferenced.
TEST_F(ManagerTest, ARootDestroyedWithItsSceneIsMadeAgain) {
    engine::SceneObject* first = manager->allRoot();
    engine::SceneObject::DestroyImmediate(first);
    engine::SceneObject* second = manager->allRoot();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Name(), "_ScenceInteractObjects");
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// Item and enemy trace events name the record by its place in the level
// file, skipped records included.
TEST_F(ManagerTest, TraceEventsNameTheItemByItsPlaceInTheLevelFile) {
    // The middle record has an unknown type and builds nothing but still uses up place 1, so the
    // boxes are numbered 0 and 2.
    h.WriteLevel("Level-4-1", "[" + Record("ColorBox", "a") + R"(, {"type":"NoSuchItem"}, )" + Record("ColorBox", "b") + "]");
    std::vector<std::pair<std::string, std::string>> events;
    // The listener writes to a local vector, so it is removed by id before that vector goes out of
    // scope.
    const int id = engine::EventTrace::AddListener([&](std::string_view kind, std::string_view detail) {
        if (kind == "item" || kind == "enemy") events.emplace_back(kind, detail);
    });
    Load(std::string("Level-4-1"));
    h.RunFrames(3);
    std::vector<ScenceInteractItem*> boxes = manager->GetItemsByType({InteractItemType::ColorBox});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(ItemTag(*boxes[0]), "ColorBox#0");
    EXPECT_EQ(ItemTag(*boxes[1]), "ColorBox#2");
    // The trace call puts the item's own tag in front of the text, so box 2 reports "ColorBox#2
    // merged ColorBox#0".
    TraceItem(*boxes[1], "merged " + ItemTag(*boxes[0]));
    TraceEnemy(*boxes[0], "FollowTarget");
    engine::EventTrace::RemoveListener(id);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"item", "ColorBox#2 merged ColorBox#0"},
                                                                         {"enemy", "ColorBox#0 FollowTarget"}}));
    ScenceInteractItem* loose = engine::SceneObject::Create("Loose")->AddComponent<ScenceInteractItem>();
    EXPECT_EQ(ItemTag(*loose), "None#?") << "an item without a record from a file";
}

}  // namespace
}  // namespace items_test
