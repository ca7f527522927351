/*
 * Tests a state machine that holds states by integer id and moves between them on request. States
 * write each callback to the owner's journal, so a test can compare the exact order in which the
 * machine called them. A switch first asks the target through Check, then exits the current state
 * and enters the new one. Requests that cannot be met leave the current state alone, and only an
 * unknown id is logged.
 */
#include "framework/FSMManager.h"

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using pellum::common::FSMAction;
using pellum::common::FSMManager;
using pellum::common::FSMState;

namespace tests_fw {

// The owner's simple class name appears in the machine's log lines.
struct GameFlow {
    std::vector<std::string> journal;
};

// Journal entries carry the state's ID, which the machine assigns when the state is added.
// Clearing accept makes the state refuse to be entered.
struct Step : FSMState<GameFlow> {
    bool accept = true;
    bool Check(GameFlow* o) override {
        o->journal.push_back("Check:" + std::to_string(ID));
        return accept;
    }
    void Enter(GameFlow* o) override { o->journal.push_back("Enter:" + std::to_string(ID)); }
    void Exit(GameFlow* o) override { o->journal.push_back("Exit:" + std::to_string(ID)); }
    void Run(GameFlow* o) override { o->journal.push_back("Run:" + std::to_string(ID)); }
};
// These add no behaviour. They exist so that states can be looked up by class, which needs
// distinct types.
struct G_Boot : Step {};
struct G_Start : Step {};

}  // namespace tests_fw

namespace {

using tests_fw::GameFlow;
using tests_fw::Step;
using Journal = std::vector<std::string>;

class FSMManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fsm.AddState(0, boot);
        fsm.AddState(1, start);
        fsm.AddState(2, other);
    }
    testing_support::EngineHarness h;
    GameFlow owner;
    // The machine keeps a pointer to owner, so owner is declared first and outlives it.
    FSMManager<GameFlow> fsm{&owner};
    std::shared_ptr<tests_fw::G_Boot> boot = std::make_shared<tests_fw::G_Boot>();
    std::shared_ptr<tests_fw::G_Start> start = std::make_shared<tests_fw::G_Start>();
    std::shared_ptr<Step> other = std::make_shared<Step>();
};

}  // namespace

// The first switch has no state to leave, so no Exit appears before Enter:0. In the second one,
// Check:1 comes before Exit:0, so a refusal happens before the old state has been disturbed.
TEST_F(FSMManagerTest, StartsWithoutAStateAndSwitchesCheckExitEnter) {
    EXPECT_EQ(fsm.CurrentStateId(), -1);
    EXPECT_EQ(fsm.LastStateId(), -1);
    fsm.SetState(0);
    fsm.SetState(1);
    EXPECT_EQ(owner.journal, (Journal{"Check:0", "Enter:0", "Check:1", "Exit:0", "Enter:1"}));
    EXPECT_EQ(fsm.CurrentStateId(), 1);
    EXPECT_EQ(fsm.LastStateId(), 0);
    EXPECT_EQ(fsm.CurrentState(), start.get());
}

// Asking for the current state restarts it and does not return early. The last id then becomes 1
// as well, so the earlier state can no longer be reverted to.
TEST_F(FSMManagerTest, SwitchingToTheCurrentStateExitsAndEntersIt) {
    fsm.SetState(1);
    owner.journal.clear();
    fsm.SetState(1);
    EXPECT_EQ(owner.journal, (Journal{"Check:1", "Exit:1", "Enter:1"}));
    EXPECT_EQ(fsm.LastStateId(), 1);
}

TEST_F(FSMManagerTest, UnregisteredIdLogsTheOwnerNameAndKeepsTheState) {
    fsm.SetState(0);
    // The id is looked up before anything else happens, so the old state is neither exited nor
    // replaced.
    fsm.SetState(7);
    EXPECT_TRUE(h.log.Contains("error: GameFlow Not Contains State : 7"));
    EXPECT_EQ(fsm.CurrentStateId(), 0);
}

TEST_F(FSMManagerTest, RefusedOrDisabledTargetIsSilentAndKeepsLastId) {
    fsm.SetState(0);
    fsm.SetState(1);
    // State 1 is current and now refuses, so even a restart is turned down. The last id is still
    // 0, which shows that a failed switch does not touch the history.
    start->accept = false;
    fsm.SetState(1);
    fsm.DisableState({2});
    fsm.SetState(2);
    EXPECT_EQ(fsm.CurrentStateId(), 1);
    EXPECT_EQ(fsm.LastStateId(), 0);
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST_F(FSMManagerTest, DisableThenEnableMakesAStateReachableAgain) {
    // The id 2 is given twice, yet a single enable below clears it, so disabling is not counted.
    fsm.DisableState({2, 2, 1});
    EXPECT_FALSE(other->Available());
    fsm.SetState(2);
    EXPECT_EQ(fsm.CurrentStateId(), -1);
    fsm.EnableState({2});
    EXPECT_TRUE(fsm.IsAvailable(2)) << "an id is listed once however often it is disabled";
    fsm.SetState(2);
    EXPECT_EQ(fsm.CurrentStateId(), 2);
    // Availability can be changed from the state as well as from the machine, and both act on the
    // same record: this undoes the disabling done through the machine above.
    start->SetAvailable(true);
    EXPECT_TRUE(fsm.IsAvailable(1));
    boot->SetAvailable(false);
    EXPECT_FALSE(fsm.IsAvailable(0));
}

// After one switch the last id is still the initial -1, and reverting is an ordinary switch to
// that id. It fails while no state has it and works once one is registered, so -1 is not reserved.
TEST_F(FSMManagerTest, RevertAfterTheFirstSwitchTargetsMinusOne) {
    fsm.SetState(0);
    fsm.RevertLastState();
    EXPECT_TRUE(h.log.Contains("error: GameFlow Not Contains State : -1"));
    EXPECT_EQ(fsm.CurrentStateId(), 0);
    auto dummy = std::make_shared<Step>();
    fsm.AddState(-1, dummy);
    fsm.RevertLastState();
    // A current id of -1 can therefore mean no state or this one. CurrentState tells them apart.
    EXPECT_EQ(fsm.CurrentStateId(), -1) << "the registered state of id -1 is current";
    EXPECT_EQ(fsm.CurrentState(), dummy.get());
}

TEST_F(FSMManagerTest, AddRemoveAndLookUpStates) {
    // Neither addition below changes the machine: id 0 is taken and the other state is null, so
    // the count stays at 3.
    auto again = std::make_shared<Step>();
    fsm.AddState(0, again);
    fsm.AddState(5, nullptr);
    EXPECT_EQ(fsm.GetState(0), boot.get()) << "a duplicate id is ignored";
    EXPECT_EQ(fsm.GetAllStates().size(), 3u);
    EXPECT_EQ(fsm.GetState<tests_fw::G_Start>(), start.get());
    // Both boot and start derive from Step, so a dynamic_cast search could have returned one of
    // them instead.
    EXPECT_EQ(fsm.GetState<Step>(), other.get()) << "matched by class name, not by base class";
    EXPECT_EQ(boot->Machine, &fsm);
    EXPECT_EQ(start->ID, 1);
    int visited = 0;
    fsm.ForEachState([&](FSMState<GameFlow>*) { ++visited; });
    EXPECT_EQ(visited, 3);
    fsm.RemoveState(1);
    EXPECT_EQ(fsm.GetState(1), nullptr);
    // Removing an id that is no longer there has no effect.
    fsm.RemoveState(1);
}

TEST_F(FSMManagerTest, RunCallsTheCurrentStateOnly) {
    // With no current state Run does nothing, so it may be called every frame before the first
    // switch.
    fsm.Run();
    EXPECT_TRUE(owner.journal.empty());
    fsm.SetState(2);
    owner.journal.clear();
    fsm.Run();
    EXPECT_EQ(owner.journal, Journal{"Run:2"});
}

// Actions are stored in a state under the id they lead to. The first one for an id wins, and
// adding it fills in its ownerState and targetId. Unlike removing a state twice, removing an
// action twice logs a warning.
TEST_F(FSMManagerTest, ActionsKeepTheFirstForATargetAndWarnOnMisses) {
    auto first = std::make_shared<FSMAction<GameFlow>>();
    auto second = std::make_shared<FSMAction<GameFlow>>();
    boot->AddAction(1, first);
    boot->AddAction(1, second);
    EXPECT_TRUE(h.log.Contains("warning: has exist the action key:1"));
    EXPECT_EQ(boot->GetAction(1), first);
    EXPECT_EQ(first->ownerState, boot.get());
    EXPECT_EQ(first->targetId, 1);
    boot->RemoveAction(1);
    EXPECT_EQ(boot->GetAction(1), nullptr);
    boot->RemoveAction(1);
    EXPECT_TRUE(h.log.Contains("warning: not exist the eventID:1"));
}
