// The girl's outside interface: the widget reports turned into state
// switches and action-button callbacks, her capsule sizes, her states.
#include "CharactersHarness.h"

#include "characters/PlayerStates.h"

#include "game/RuntimeGlobalValue_C.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// Feeds joystick and button reports to a PlayerBehaviour, either through the screen's events or by
// calling her handlers directly, and checks the state she enters and the callbacks she raises.
// SetUp creates her on a start point and runs two frames, so that each fixture test begins with
// her standing. The counters change only through handlers a test subscribes itself. The last test
// builds its own harness, because it needs her without the screen.
class PlayerBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddStartPoint({0, 0, 0}, 0, "1");
        pb = h.CreatePlayer();
        h.RunFrames(2);
        ASSERT_EQ(pb->FSM->CurrentStateId(), PlayerState::Stand);
    }
    int State() const { return pb->FSM->CurrentStateId(); }

    characters_test::CharactersHarness h;
    PlayerBehaviour* pb = nullptr;
    int pressed = 0, down = 0, up = 0;
};

TEST_F(PlayerBehaviourTest, CreationRegistersTheFiveStatesAndReadsTheCapsule) {
    for (int id : {0, 1, 2, 3, 4}) EXPECT_NE(pb->FSM->GetState(id), nullptr) << id;
    // Attack has an id but no registered state, and looking it up gives null.
    EXPECT_EQ(pb->FSM->GetState(PlayerState::Attack), nullptr);
    EXPECT_NE(pb->FSM->GetState<P_MoveState>(), nullptr);
    EXPECT_FLOAT_EQ(pb->centerHeight, 0.8f);
    EXPECT_FLOAT_EQ(pb->radius, 0.3f);
    EXPECT_NE(pb->PathControl.Get(), nullptr);
    EXPECT_NE(pb->AnimStats.Get(), nullptr);
    EXPECT_NE(pb->PawnContorl(), nullptr);
    EXPECT_EQ(pb->PawnContorl(), pb->PawnContorl()) << "the pawn is looked up once and kept";
}

TEST_F(PlayerBehaviourTest, ScreenReportsSwitchHerStateAndReachTheCallbacks) {
    pb->OnABtnPressed += [this] { ++pressed; };
    pb->OnABtnDown += [this] { ++down; };
    pb->OnABtnUp += [this] { ++up; };

    // No frame runs between a report and its check: the screen's event reaches her and switches
    // the state within the call.
    h.screen->onJoystickMove.Emit({0, 1});
    EXPECT_EQ(State(), PlayerState::Move);
    EXPECT_EQ(pb->curMoveParam->joystickDir, engine::Vector2(0, 1));
    h.screen->onJoystickMoveEnd.Emit();
    EXPECT_EQ(State(), PlayerState::Stand);

    h.screen->onABtnDown.Emit();
    h.screen->onABtnPressed.Emit();
    h.screen->onABtnPressed.Emit();
    h.screen->onABtnUp.Emit();
    EXPECT_EQ(down, 1);
    EXPECT_EQ(pressed, 2) << "pressed is reported every frame the button is held";
    EXPECT_EQ(up, 1);
}

TEST_F(PlayerBehaviourTest, WithoutControlOnlyMovesAndPressesAreIgnored) {
    pb->OnABtnPressed += [this] { ++pressed; };
    pb->OnABtnDown += [this] { ++down; };
    pb->OnABtnUp += [this] { ++up; };
    // The flag gates joystick moves and the pressed report; button down, button up and the end of
    // a move pass regardless.
    pb->enableControl = false;

    pb->OnJoystickMove({1, 0});
    EXPECT_EQ(State(), PlayerState::Stand);
    EXPECT_EQ(pb->curMoveParam->joystickDir, engine::Vector2(0, 0)) << "the ignored axis is not stored";
    pb->OnButtonPressed();
    pb->OnButtonDown();
    pb->OnButtonUp();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(up, 1);

    pb->enableControl = true;
    // Control is on just long enough to get her into Move, so that the move end below has a state
    // to leave.
    pb->OnJoystickMove({1, 0});
    ASSERT_EQ(State(), PlayerState::Move);
    pb->enableControl = false;
    pb->OnJoystickMoveEnd();
    EXPECT_EQ(State(), PlayerState::Stand) << "move end acts whatever enableControl";
}

TEST_F(PlayerBehaviourTest, SubscribersAreCalledOncePerSubscriptionAndLeaveOneAtATime) {
    // Kept in a variable so that the same handler can be added twice and then removed, one
    // subscription per removal.
    ActionList::Handler h1 = [this] { ++down; };
    pb->OnABtnDown += h1;
    pb->OnABtnDown += h1;
    pb->OnButtonDown();
    EXPECT_EQ(down, 2) << "a subscriber added twice is called twice";
    pb->OnABtnDown -= h1;
    pb->OnButtonDown();
    EXPECT_EQ(down, 3);
    pb->OnABtnDown -= h1;
    pb->OnButtonDown();
    EXPECT_EQ(down, 3);
    EXPECT_FALSE(pb->OnABtnDown.HasSubscribers());
}

TEST_F(PlayerBehaviourTest, DestroyingHerDestroysTheFollowCameraAndUnhooksTheScreen) {
    engine::SceneObject* cam = pellum::common::RuntimeGlobalValue_C::FollowCameraObj.Get();
    ASSERT_NE(cam, nullptr) << "the prepare state made the camera object";
    // The plain pointer must not be used once the object is gone; the Ref turns false instead and
    // can be tested.
    engine::Ref<engine::SceneObject> camRef(cam);
    engine::SceneObject::Destroy(pb->Owner());
    // The destruction is carried out in this frame, and with it the follow camera goes and the
    // screen loses its subscriber.
    h.RunFrames(1);
    EXPECT_FALSE(camRef);
    h.screen->onJoystickMove.Emit({0, 1});  // must not reach the destroyed player
    EXPECT_EQ(h.screen->onJoystickMove.Count(), 0);
}

TEST(PlayerBehaviourWithoutScreen, SheCannotBeSteeredAndTheReasonIsLogged) {
    characters_test::CharactersHarness h;
    h.AddStartPoint({0, 0, 0}, 0, "1");
    // False leaves UI_Main out. She still gets through Prepare to Stand, as that needs the start
    // point and not the screen.
    PlayerBehaviour* pb = h.CreatePlayer(false);
    h.RunFrames(2);
    EXPECT_TRUE(h.log.Contains("warning: PlayerBehaviour: UI_Main is not shown; the player cannot be steered"));
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Stand) << "she is still prepared";
}

}  // namespace
