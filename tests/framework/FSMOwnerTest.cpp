/*
 * Covers a component that owns a state machine and can wrap a switch in routines. Without a
 * matching action, SwicthTo changes state at once. With one on the current state, the
 * before-routine runs first, the switch follows unless it was cancelled, and the after-routine
 * comes last. The harness must run frames for these routines to advance, so the tests look at the
 * journal and the current state between frames.
 */
#include "framework/FSMOwner.h"

#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using engine::SceneObject;
using pellum::common::FSMAction;
using pellum::common::FSMOwner;
using pellum::common::FSMState;

namespace tests_fw {

// The states and actions are templates over the owner, and the owner in turn creates them, so its
// name must be known first.
struct Hero;
using Journal = std::vector<std::string>;

// The journal pointer must be set before the state receives a callback, which Hero does when it
// adds the state.
struct HeroState : FSMState<Hero> {
    Journal* journal = nullptr;
    void Note(const std::string& s) { journal->push_back(s + ":" + std::to_string(ID)); }
    // The cast demands exactly std::string and throws otherwise. That is why the tests pass
    // std::string("go") and not a plain literal, which would be stored as a const char*.
    void SendParam(const std::any& p) override { Note("Param(" + std::any_cast<std::string>(p) + ")"); }
    void Enter(Hero*) override { Note("Enter"); }
    void Exit(Hero*) override { Note("Exit"); }
    void Run(Hero*) override { Note("Run"); }
};

// Each routine waits one frame between its two entries, which gives the tests a moment to see a
// switch that is half done.
struct Transition : FSMAction<Hero> {
    Journal* journal = nullptr;
    bool cancel = false;
    engine::Routine OnSwithBefore() override {
        journal->push_back("Before");
        co_await engine::NextFrame();
        // Canceled is only ever raised here and never lowered, so one cancelled run affects later
        // ones until someone clears it.
        Canceled = Canceled || cancel;
        journal->push_back("Before-end");
    }
    engine::Routine OnSwithAfter() override {
        journal->push_back("After");
        co_await engine::NextFrame();
        journal->push_back("After-end");
    }
};

struct Hero : FSMOwner<Hero> {
    Journal journal;
    std::shared_ptr<Transition> toMove = std::make_shared<Transition>();
    void SetUpFSM() override {
        // The base call creates FSM, so it has to come before states are added.
        FSMOwner<Hero>::SetUpFSM();
        for (int id : {0, 1, 2}) {
            auto s = std::make_shared<HeroState>();
            s->journal = &journal;
            FSM->AddState(id, s);
        }
        toMove->journal = &journal;
        // The action belongs to the move from 0 to 1 alone. Other switches, such as from 2 to 1,
        // happen without a routine.
        FSM->GetState(0)->AddAction(1, toMove);
    }
};

struct Villain : Hero {};

}  // namespace tests_fw

namespace {

using tests_fw::Hero;
using tests_fw::Journal;

// The current state is run every frame and would fill the journal with entries that depend on the
// frame count. Searching backwards from position 0 makes rfind a plain prefix test.
Journal WithoutRuns(const Journal& j) {
    Journal out;
    for (const auto& e : j)
        if (e.rfind("Run:", 0) != 0) out.push_back(e);
    return out;
}

class FSMOwnerTest : public ::testing::Test {
protected:
    // The harness is declared before the hero because members are initialised in order, and
    // creating an object needs the engine to be up.
    testing_support::EngineHarness h;
    Hero* hero = SceneObject::Create("Hero")->AddComponent<Hero>();
};

}  // namespace

TEST_F(FSMOwnerTest, MachineIsBuiltOnCreationWithoutACurrentState) {
    ASSERT_TRUE(hero->FSM);
    EXPECT_EQ(hero->FSM->CurrentStateId(), -1);
    EXPECT_EQ(hero->FSM->Owner(), hero);
    EXPECT_EQ(hero->GetMe<Hero>(), hero);
}

TEST_F(FSMOwnerTest, FirstSwitchIgnoresActionsAndHappensAtOnce) {
    // The action is attached to state 2, which is not current, so it must not be consulted. There
    // is no current state yet, and with it no action to run.
    hero->FSM->GetState(2)->AddAction(1, std::make_shared<tests_fw::Transition>());
    hero->SwicthTo(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 1);
    EXPECT_EQ(hero->journal, Journal{"Enter:1"}) << "no before-routine ran";
    EXPECT_FALSE(hero->toMove->isRunning_Before);
}

TEST_F(FSMOwnerTest, ActionRunsBeforeRoutineThenSwitchesThenAfterRoutine) {
    hero->SwicthTo(0);
    hero->journal.clear();
    hero->SwicthTo(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 0) << "the switch waits for the before-routine";
    EXPECT_TRUE(hero->toMove->isRunning_Before);
    // One frame completes three steps: the before-routine ends, the switch happens, and the
    // after-routine starts and stops at its own wait. The next frame finishes it.
    h.RunFrames(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 1);
    EXPECT_FALSE(hero->toMove->isRunning_Before);
    EXPECT_TRUE(hero->toMove->isRunning_After);
    h.RunFrames(1);
    EXPECT_FALSE(hero->toMove->isRunning_After);
    EXPECT_EQ(WithoutRuns(hero->journal), (Journal{"Before", "Before-end", "Exit:0", "Enter:1", "After", "After-end"}));
}

TEST_F(FSMOwnerTest, CancelledActionKeepsTheStateAndStaysCancelled) {
    hero->SwicthTo(0);
    hero->toMove->cancel = true;
    hero->SwicthTo(1);
    // More frames are run than the action needs, so the state would have changed by now if the
    // switch were merely late.
    h.RunFrames(3);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 0);
    hero->toMove->cancel = false;  // the flag set by the first run stays
    hero->journal.clear();
    hero->SwicthTo(1);
    h.RunFrames(3);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 0);
    EXPECT_EQ(WithoutRuns(hero->journal), (Journal{"Before", "Before-end"}));
    hero->toMove->Canceled = false;  // only the owner clears it
    hero->SwicthTo(1);
    // A single frame is enough here, since the before-routine needs just one and the switch
    // follows in the same frame.
    h.RunFrames(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 1);
}

TEST_F(FSMOwnerTest, UnregisteredTargetLogsAndSendsNoParam) {
    hero->SwicthTo(2);
    hero->journal.clear();
    // The target is checked before the parameter is delivered, so no state receives it.
    hero->SwicthTo(9, std::string("p"));
    EXPECT_TRUE(h.log.Contains("error: Hero Not Contains State : 9"));
    EXPECT_TRUE(hero->journal.empty());
    EXPECT_EQ(hero->FSM->CurrentStateId(), 2);
}

TEST_F(FSMOwnerTest, SwitchToTheCurrentStateWithAParamSendsItBeforeExitAndEnter) {
    hero->SwicthTo(2);
    hero->journal.clear();
    // The parameter comes first so that the state already has it when Enter runs. A restart
    // follows the same order as a switch to another state.
    hero->SwicthTo(2, std::string("again"));
    EXPECT_EQ(hero->journal, (Journal{"Param(again):2", "Exit:2", "Enter:2"}));
}

TEST_F(FSMOwnerTest, ParamArrivesAtOnceEvenWhenAnActionDelaysTheSwitch) {
    hero->SwicthTo(0);
    hero->journal.clear();
    hero->SwicthTo(1, std::string("go"));
    // The parameter goes to the target state, as the id 1 shows, before that state is current. If
    // the action then cancels the switch, the state has received a parameter without being
    // entered.
    EXPECT_EQ(hero->journal, (Journal{"Param(go):1", "Before"}));
}

TEST_F(FSMOwnerTest, DisabledStateIsNotEnteredUntilEnabled) {
    hero->SwicthTo(2);
    hero->FSM->DisableState({1});
    // State 2 has no action towards 1, so the refusal is visible at once and no frames need to
    // pass.
    hero->SwicthTo(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 2);
    hero->FSM->EnableState({1});
    hero->SwicthTo(1);
    EXPECT_EQ(hero->FSM->CurrentStateId(), 1);
}

TEST_F(FSMOwnerTest, EachFrameRunsTheCurrentState) {
    hero->SwicthTo(2);
    hero->journal.clear();
    // No entry for Enter appears, as that was journalled during the switch and cleared. Each frame
    // adds exactly one Run.
    h.RunFrames(2);
    EXPECT_EQ(hero->journal, (Journal{"Run:2", "Run:2"}));
}

TEST_F(FSMOwnerTest, DestroyedOwnerStopsAPendingSwitch) {
    hero->SwicthTo(0);
    // This leaves the before-routine waiting, so the destruction hits a switch that is still
    // pending.
    hero->SwicthTo(1);
    engine::Ref<Hero> ref(hero);
    SceneObject::Destroy(hero->Owner());
    // Three frames would have been enough for the routine to resume and switch. It must not do so
    // on a destroyed owner, and the log shows no error.
    h.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(h.log.Contains("error"));
}

TEST_F(FSMOwnerTest, OwnerWithoutAMachineIgnoresSwitches) {
    SceneObject* off = SceneObject::Create("Off");
    // The object is made inactive before the component is added, because an active one would build
    // its machine straight away, as the first test shows.
    off->SetActive(false);
    auto* idle = off->AddComponent<tests_fw::Villain>();  // no creation step yet: no machine
    // With no machine, both the switch and its parameter are dropped silently.
    idle->SwicthTo(0, std::string("x"));
    EXPECT_FALSE(idle->FSM);
    EXPECT_TRUE(idle->journal.empty());
}
