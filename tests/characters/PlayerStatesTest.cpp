// Standing, moving (facing, clip, speed, the hearing broadcast, water) and
// dying, and the trace of state changes.
#include "CharactersHarness.h"
#include "support/ShippedContent.h"

#include "characters/PlayerStates.h"
#include "characters/camera/FollowCameraBase.h"

#include "framework/PlayerEventType.h"

#include "characters/FootEffect.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// An enemy stand-in: counts the broadcasts that reach its object.
class Hearer : public engine::Component {
public:
    // The broadcast carries its sender in a std::any. The cast matches only the exact type
    // UnitBehaviour*, so a sender passed as a pointer to a derived class would still be counted
    // but leave from null.
    Hearer() {
        OnNotice("OnHearedPlayer", [this](const std::any& a) {
            ++heard;
            if (const auto* u = std::any_cast<UnitBehaviour*>(&a)) from = *u;
        });
    }
    int heard = 0;
    UnitBehaviour* from = nullptr;
};

// Each test calls Start itself, because the level name and the control mode decide how she stands,
// moves and is heard. Items with a Hearer are added afterwards, and the tests then send joystick
// reports or state switches and read clip, speed, facing and the number of broadcasts.
class PlayerStatesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TypeRegistry::Instance().Register<Hearer>("tests.Hearer"); }

    // The level name and the start point must be in place before the player is created, since she
    // prepares herself during creation and picks her standing clip from the level. Mode "1" is the
    // overlook view, "2" the side view.
    void Start(const std::string& level, const std::string& mode = "1") {
        RuntimeGlobalValue::CurrentLevelName = level;
        h.AddStartPoint({0, 0, 0}, 0, mode);
        pb = h.CreatePlayer();
        h.RunFrames(2);
        ASSERT_EQ(pb->FSM->CurrentStateId(), PlayerState::Stand);
    }
    // An item at distance `x` on `layer`: a trigger sphere on a child, the
    // hearer on the item's root (the broadcast goes up the hierarchy).
    Hearer* AddItem(float x, int layer) {
        engine::SceneObject* item = engine::SceneObject::Create("Enemy");
        item->GetTransform()->SetPosition({x, 0, 0});
        engine::SceneObject* body = engine::SceneObject::Create("Body");
        // Body sits at the item's own position, so the sphere's nearest surface is 0.5 closer to
        // her than x: an item at 4 begins at 3.5.
        body->GetTransform()->SetParent(item->GetTransform(), false);
        auto* sphere = body->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        // Has to follow the parenting, or the layer would not reach Body, which carries the
        // collider the hearing check looks for.
        item->SetLayerRecursively(layer);
        return item->AddComponent<Hearer>();
    }
    // Gives the first playing clip in the order of this list, or an empty string. If two clips
    // play at once, as in a cross-fade, the earlier name wins, so tests that fade let 0.6 s pass
    // first.
    std::string Playing() {
        for (const char* clip : {"Idel", "Go", "Run", "Dead", "GirlPlot_ShouShangIdle", "GirlPlot_ShouShangZou"})
            if (pb->AnimStats->IsPlayting(clip)) return clip;
        return "";
    }
    // The clip must exist in her animation, as the state is used without a null check.
    float ClipSpeed(const std::string& clip) { return pb->AnimStats->_animation->GetState(clip)->speed; }

    characters_test::CharactersHarness h;
    PlayerBehaviour* pb = nullptr;
};

TEST_F(PlayerStatesTest, RunningFromPointFourIsHeardOnTheItemLayerWithinRangeOnly) {
    Start("Level-1-1");
    Hearer* near = AddItem(4, 8);      // range 5: the sphere reaches in
    Hearer* far = AddItem(6, 8);       // sphere surface at 5.5: out of range
    Hearer* wall = AddItem(2, 11);     // in range, wrong layer

    pb->OnJoystickMove({0, 0.3f});  // walk
    EXPECT_EQ(Playing(), "Go");
    EXPECT_FLOAT_EQ(ClipSpeed("Go"), 0.75f);
    EXPECT_FLOAT_EQ(pb->PawnContorl()->MoveSpeed(), 2);
    EXPECT_EQ(near->heard, 0) << "walking is silent";

    pb->OnJoystickMove({0, 0.4f});  // exactly the threshold
    EXPECT_EQ(Playing(), "Run");
    EXPECT_FLOAT_EQ(pb->PawnContorl()->MoveSpeed(), 4);
    // The length of the push counts, not one axis: 0.6 and 0.8 give 1, well above the threshold of
    // 0.4.
    pb->OnJoystickMove({0.6f, 0.8f});
    EXPECT_EQ(near->heard, 2) << "every running report broadcasts again";
    EXPECT_EQ(near->from, pb);
    EXPECT_EQ(far->heard, 0);
    EXPECT_EQ(wall->heard, 0);
}

TEST_F(PlayerStatesTest, EachReportFacesTheJoystickAndMovesAlongTheFacing) {
    Start("Level-1-1");
    pb->OnJoystickMove({1, 0});  // right: 180 in overlook
    EXPECT_FLOAT_EQ(pb->PawnContorl()->PawnPitch(), 180);
    h.Seconds(0.5f);
    engine::Vector3 p = pb->GetTransform()->Position();
    EXPECT_NEAR(p.z, -2, 0.15) << "4 units per second along -z for half a second";
    EXPECT_NEAR(p.x, 0, 1e-3);
    pb->OnJoystickMove({0, -1});  // down: -90, wrapped to 270
    EXPECT_FLOAT_EQ(pb->PawnContorl()->PawnPitch(), 270);
}

TEST_F(PlayerStatesTest, HorizontalLevelsAlwaysRunAndBroadcast) {
    Start("Level-2-1", "2");
    Hearer* near = AddItem(1, 8);
    // A push of 0.1 would only be a walk in the overlook view; here it runs and is heard at once.
    pb->OnJoystickMove({-0.1f, 0});
    EXPECT_EQ(Playing(), "Run");
    EXPECT_FLOAT_EQ(pb->PawnContorl()->PawnPitch(), 180);
    EXPECT_EQ(near->heard, 1);
}

TEST_F(PlayerStatesTest, TheHurtGirlOfChapterSixOnlyLimpsAndIsNeverHeard) {
    Start("Level-6-1");
    EXPECT_EQ(Playing(), "GirlPlot_ShouShangIdle");
    Hearer* near = AddItem(1, 8);
    // A full push next to an enemy would elsewhere mean running and being heard, so this shows
    // that the level overrides both.
    pb->OnJoystickMove({0, 1});
    h.Seconds(0.6f);  // past the cross-fade
    EXPECT_EQ(Playing(), "GirlPlot_ShouShangZou");
    EXPECT_FLOAT_EQ(pb->PawnContorl()->MoveSpeed(), 1);
    EXPECT_EQ(near->heard, 0);
    pb->OnJoystickMoveEnd();
    h.Seconds(0.6f);
    EXPECT_EQ(Playing(), "GirlPlot_ShouShangIdle");
    EXPECT_FLOAT_EQ(pb->PawnContorl()->MoveSpeed(), 0);
}

TEST_F(PlayerStatesTest, WaterShrinksTheHearingRangeFromTheNextStepWhileMoving) {
    Start("Level-1-1");
    // The sphere's surface is 2.5 away, which lies inside the normal range of 5 but outside the
    // range of 2 in water.
    Hearer* at3 = AddItem(3, 8);
    auto* move = pb->FSM->GetState<P_MoveState>();

    // The Move state subscribes to the water event on entry and unsubscribes on exit, so a notice
    // sent before the first push is lost and must be repeated while she moves.
    pb->Event.Notify(pellum::common::PlayerEventType::EnterWater, true);
    EXPECT_FALSE(move->inWater) << "standing, nobody listens to the water";

    pb->OnJoystickMove({0, 1});
    EXPECT_EQ(at3->heard, 1);
    pb->Event.Notify(pellum::common::PlayerEventType::EnterWater, true);
    EXPECT_TRUE(move->inWater);
    EXPECT_FLOAT_EQ(move->earRange, 2);
    pb->OnJoystickMove({0, 1});
    EXPECT_EQ(at3->heard, 1) << "range 2 in water";
    pb->Event.Notify(pellum::common::PlayerEventType::EnterWater, false);
    // Leaving the water restores the range, and this report is heard again. The count of 2
    // consists of the reports before and after the water.
    pb->OnJoystickMove({0, 1});
    EXPECT_EQ(at3->heard, 2);
    pb->OnJoystickMoveEnd();
    EXPECT_EQ(pb->Event.HandlerCount(pellum::common::PlayerEventType::EnterWater), 0u);
}

TEST_F(PlayerStatesTest, StateChangesAreTracedButReEntriesAreNot) {
    Start("Level-1-1");
    pb->OnJoystickMove({0, 1});
    pb->OnJoystickMove({0, 1});
    pb->OnJoystickMove({1, 0});
    pb->OnJoystickMoveEnd();
    // She already stands, so this is a re-entry like the second and third push, and the trace gets
    // no further line.
    pb->OnJoystickMoveEnd();
    EXPECT_EQ(h.trace, (std::vector<std::string>{"player Prepare", "player Stand", "player Move", "player Stand"}));
}

TEST_F(PlayerStatesTest, DyingStopsHerHoldsDeadAndClosesTheControls) {
    Start("Level-1-1");
    auto* follow = dynamic_cast<FollowCameraBase*>(pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
    ASSERT_NE(follow, nullptr) << "the prepare state installed the follow camera";
    EXPECT_TRUE(follow->enableFollow());
    // She is set moving first, so that the speed of 0 checked below is the work of the death.
    pb->OnJoystickMove({0, 1});
    pb->SwicthTo(PlayerState::Dead);
    EXPECT_TRUE(pellum::common::RuntimeGlobalValue_C::isInputDisable) << "input goes off at once";
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Move) << "the switch waits one frame";
    // The switch to Dead takes two steps: the input flag is set inside the call, while the state
    // changes in the next frame. A test that needs the dead state has to run a frame first.
    h.RunFrames(1);
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Dead);
    EXPECT_FALSE(follow->enableFollow()) << "the camera stops following";
    EXPECT_FLOAT_EQ(pb->PawnContorl()->MoveSpeed(), 0);
    EXPECT_FALSE(pb->AnimStats->canFreeze);
    h.Seconds(0.6f);  // past the cross-fade
    EXPECT_EQ(Playing(), "Dead");
    // ClampForever holds the last pose, so the clip still counts as playing after its end and she
    // does not fall back to another one.
    EXPECT_EQ(pb->AnimStats->_animation->GetState("Dead")->wrapMode, engine::WrapMode::ClampForever);
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_Main"));
}

TEST_F(PlayerStatesTest, AFreezingDeathPausesEveryClipAndTheTypeIsKept) {
    Start("Level-1-1");
    auto* dead = pb->FSM->GetState<P_DeadState>();
    // The death type travels as the optional parameter of the switch and is stored by the dead
    // state when it is entered a frame later.
    pb->SwicthTo(PlayerState::Dead, P_DeadState::DeadType::Freeze);
    h.RunFrames(1);
    EXPECT_EQ(dead->deadType, P_DeadState::DeadType::Freeze);
    // Freezing sets the speed of every clip to 0 and does not start the death clip, so she stays
    // in the pose she had.
    for (engine::AnimationState* s : pb->AnimStats->_animation->States()) EXPECT_FLOAT_EQ(s->speed, 0) << s->Name();
    EXPECT_NE(Playing(), "Dead");

    pb->SwicthTo(PlayerState::Dead);  // a second death without a type
    EXPECT_EQ(dead->deadType, P_DeadState::DeadType::Freeze);
}

}  // namespace

namespace {

// The shipped girl, her base node and footprints: she stands, walks with
// prints from her own clip events and runs, on a floor of Level-1 style.
TEST(ShippedGirl, WalksAndRunsWithHerOwnClipsAndLeavesPrints) {
    characters_test::CharactersHarness h;
    // Declared after the harness and therefore destroyed before it, which is why the engine gets
    // its former content source back at the end.
    engine::Resources resources;
    ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, h.root)) << "ctest sets QR_CONTENT";
    RuntimeGlobalValue::CurrentLevelName = "Level-1-1";

    engine::SceneObject* floor = engine::SceneObject::Create("Floor");
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    // One unit thick and centred at -0.5, so the top is at y = 0, the height of the start point.
    floor->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};
    h.AddStartPoint({0, 0, 0}, 0, "1");
    // No screen is needed here, as the test calls her joystick handler directly.
    PlayerBehaviour* pb = h.CreatePlayer(false);
    h.RunFrames(2);
    ASSERT_EQ(pb->FSM->CurrentStateId(), PlayerState::Stand);
    EXPECT_TRUE(pb->AnimStats->IsPlayting("Idel"));

    pb->OnJoystickMove({0, 0.3f});
    h.Seconds(1.2f);  // more than one "Go" cycle
    EXPECT_TRUE(pb->AnimStats->IsPlayting("Go"));
    int prints = 0;
    // Counts only footprints that are currently visible in the scene; inactive effect objects and
    // effects with another name are left out.
    for (FootEffect* fx : engine::SceneObject::FindObjectsOfType<FootEffect>())
        if (fx->Owner()->ActiveInHierarchy() && fx->Owner()->Name() == "S01_FogSpread") ++prints;
    EXPECT_GE(prints, 1);
    // Walking at 2 units per second for 1.2 s covers about 2.4 units, so 1 leaves ample room.
    EXPECT_GT(pb->GetTransform()->Position().x, 1) << "overlook: up is +x";

    pb->OnJoystickMove({0, 1});
    h.Seconds(0.5f);
    EXPECT_TRUE(pb->AnimStats->IsPlayting("Run"));
    // rfind with position 0 matches only at the start of the line, so a line fails when it begins
    // with "error", not when it merely contains the word.
    for (const std::string& line : h.log.Lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
    // The local resources are destroyed when the test ends, before the harness, and the engine
    // must not be left pointing at them.
    h.engine.SetContentSource(&h.content);
}

}  // namespace
