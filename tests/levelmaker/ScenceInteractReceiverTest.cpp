// Units with receivers walking into and out of item volumes reach the
// item's controller as TriggerIn / TriggerOut.
#include "ItemsHarness.h"

#include "game/IIParam_Collider.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "levelmaker/ScenceInteractReceiver.h"

#include "framework/GlobalEvent.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

namespace items_test {
namespace {

// Stands in for the characters module's unit class.
// Stands in for a character: the unit it hands the receiver is itself.
class FakeUnit : public engine::Component, public IInteractUnit {
public:
    // The result is good only as an address. FakeUnit does not derive from UnitBehaviour, so code
    // under test may pass the pointer on but must not call through it.
    orvane::indiegame::UnitBehaviour* InteractUnit() override { return reinterpret_cast<orvane::indiegame::UnitBehaviour*>(this); }
};

// Items stand at the origin and units are moved in and out by setting their position, with a few
// frames after each move for the physics to report it.
class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.InitItemPool();
        manager = ScenceInteractObjectManager::Instance();
    }

    // Builds the level's items (one per frame).
    void BuildLevel(const std::string& records, int count) {
        // The count must be at least the number of records, since one item is built per frame.
        h.WriteLevel("Level-3-1", "[" + records + "]");
        pellum::common::GlobalEvent::Instance().Notify("LoadInteractObjects", std::string("Level-3-1"));
        h.RunFrames(count);
    }
    engine::SceneObject* Unit(const std::string& name, engine::Vector3 pos) {
        engine::SceneObject* go = engine::SceneObject::Create(name);
        // Placed before the controller is added, so the unit's collider never starts at the origin
        // inside an item's volume.
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<engine::CharacterController>();
        go->AddComponent<ScenceInteractReceiver>();
        return go;
    }
    static std::string TriggerBox(const std::string& mode = "Touch") {
        // The text begins with a comma because it is spliced into a record. The box is 4 wide in x
        // and z, so units at 1 or -1 are inside and units at 10 or -10 are outside.
        return R"(, "mode":")" + mode +
               R"(", "parameters":[{"paramType":"IIParam_Collider", "size":{"x":4, "y":2, "z":4}}])";
    }

    ItemsHarness h;
    ScenceInteractObjectManager* manager = nullptr;
};

TEST_F(ReceiverTest, TwoUnitsEnteringOneItemGiveTwoTriggerInsAndLeavingTwoTriggerOuts) {
    BuildLevel(Record("HideArea", "grass", 0, 0, TriggerBox()), 1);
    engine::SceneObject* a = Unit("A", engine::Vector3(10, 0, 0));
    engine::SceneObject* b = Unit("B", engine::Vector3(-10, 0, 0));
    h.RunFrames(3);
    // Drops "Begin grass", leaving just the trigger entries to compare.
    Calls().clear();

    a->GetTransform()->SetPosition(engine::Vector3(1, 0, 0));
    h.RunFrames(3);
    b->GetTransform()->SetPosition(engine::Vector3(-1, 0, 0));
    h.RunFrames(3);
    // B's entry is reported although A is still inside: the item is told about each unit, not
    // merely about going from empty to occupied.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"In grass", "In grass"}));

    // Both leave before the next frame, and each still gives its own Out.
    a->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
    b->GetTransform()->SetPosition(engine::Vector3(-10, 0, 0));
    h.RunFrames(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"In grass", "In grass", "Out grass", "Out grass"}));
}

TEST_F(ReceiverTest, ClearingTheLevelUnderAUnitEndsTheItemWithoutATriggerOut) {
    BuildLevel(Record("HideArea", "grass", 0, 0, TriggerBox()), 1);
    // The unit is created inside the volume, so "In grass" comes without any movement.
    Unit("A", engine::Vector3(0, 0, 0));
    h.RunFrames(3);
    manager->Clear();
    // Frames run on after Clear to give a late Out the chance to appear; the controller must hear
    // nothing after its End.
    h.RunFrames(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Begin grass", "In grass", "End grass"}));
}

// The walk in and out would give an In and an Out on a Touch item; with mode Tap neither is passed
// on.
TEST_F(ReceiverTest, ATapItemNeverReachesItsController) {
    BuildLevel(Record("HideArea", "tap", 0, 0, TriggerBox("Tap")), 1);
    engine::SceneObject* a = Unit("A", engine::Vector3(10, 0, 0));
    h.RunFrames(3);
    Calls().clear();
    a->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    h.RunFrames(3);
    a->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
    h.RunFrames(3);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ReceiverTest, ADisabledReceiverIgnoresItems) {
    BuildLevel(Record("HideArea", "grass", 0, 0, TriggerBox()), 1);
    engine::SceneObject* a = Unit("A", engine::Vector3(10, 0, 0));
    a->GetComponent<ScenceInteractReceiver>()->SetEnabled(false);
    h.RunFrames(3);
    Calls().clear();
    a->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    h.RunFrames(3);
    EXPECT_TRUE(Calls().empty());
    // Enabled and moved out before another frame runs, so the receiver is never active while
    // inside. The Out still arrives, which means a controller must cope with an Out that had no
    // In.
    a->GetComponent<ScenceInteractReceiver>()->SetEnabled(true);
    a->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
    h.RunFrames(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Out grass"}));
}

TEST_F(ReceiverTest, AnItemWithoutControllerIsLoggedAndSkipped) {
    // Mirror gets no controller here, so the receiver finds none on entry and logs the item type
    // instead of failing.
    BuildLevel(Record("Mirror", "m", 0, 0, TriggerBox()), 1);
    engine::SceneObject* a = Unit("A", engine::Vector3(10, 0, 0));
    h.RunFrames(3);
    a->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    h.RunFrames(3);
    EXPECT_TRUE(h.log.Contains("error: Not Find SIIControlBase:Mirror"));
}

TEST_F(ReceiverTest, TheUnitOnTheReceiversObjectIsPassedOn) {
    BuildLevel(Record("HideArea", "grass", 0, 0, TriggerBox()), 1);
    engine::SceneObject* a = Unit("A", engine::Vector3(10, 0, 0));
    // Added after the receiver but before any frame runs, so the receiver cannot rely on the unit
    // being there when it is created.
    auto* unit = a->AddComponent<FakeUnit>();
    h.RunFrames(3);
    a->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    h.RunFrames(3);
    auto* control = manager->GetItemsByType({InteractItemType::HideArea})[0]->GetComponent<RecordingControl>();
    ASSERT_TRUE(control);
    // Compared as plain addresses, since the unit pointer is not a real UnitBehaviour.
    EXPECT_EQ(reinterpret_cast<void*>(control->lastUnit), static_cast<void*>(unit));
}

}  // namespace
}  // namespace items_test
