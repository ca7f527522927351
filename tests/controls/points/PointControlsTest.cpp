// Start, end and staff points: the clear sequence's order and timing in
// both control modes, the trace of the level being left, and the credits.
#include "characters/CharactersHarness.h"

#include "controls/points/EndPoint_Control.h"
#include "controls/points/PointControlTypes.h"
#include "controls/points/StaffPoint_Control.h"

#include "characters/camera/CameraTypes.h"
#include "characters/camera/FollowCamera_Overlook.h"
#include "effects/EffectsTypes.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractReceiver.h"
#include "platform/ISDK.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using pellum::common::RuntimeGlobalValue_C;

// Kept in a function-local static because the tests hold no pointer to the RecordingSdk that SetUp
// creates. The list outlives a test, so SetUp clears it.
std::vector<std::string>& Finished() {
    static std::vector<std::string> v;
    return v;
}
class RecordingSdk : public ISDK {
public:
    void OnAwake() override {}
    // Notes the level name alone. The overlook test expects one entry here, the side-view test
    // none.
    void FinishLevel(const std::string& level) override { Finished().push_back(level); }
};

// Her controller settles her on the floor, so heights are left out.
engine::Vector3 Flat(engine::Vector3 p) { return {p.x, 0, p.z}; }

// One "level.clear" trace event. The time is game time read inside the listener, so it gives the
// moment of the clear and not the moment a test looks.
struct Cleared {
    std::string level;
    double time;
};

class PointControlsTest : public ::testing::Test {
protected:
    // The registrations come first, since the items, the camera and the UI created later are built
    // from registered types. The trace listener comes last and so records nothing of the
    // preparation.
    void SetUp() override {
        RegisterEffectsTypes();
        RegisterCameraTypes();
        RegisterPointControlTypes();
        engine::TypeRegistry::Instance().Register<RecordingSdk, ISDK>("test.RecordingSdk");
        engine::SceneObject::Create("SDK")->AddComponent<RecordingSdk>();
        Finished().clear();
        // The clear flag is static and would carry over from the test before.
        EndPoint_Control::SetIsClear(false);
        // These templates hold a name and no components. The controller that AddItem returns is
        // therefore put on by the item binding, not by the template.
        for (const char* t : {"EndPoint", "EndPoint2", "StaffPoint"})
            h.AddTemplate(std::string("Interact/") + t, std::string(R"({"name":")") + t + "\"}");
        h.AddTemplate("Main3DCamera", R"({"name":"Main3DCamera","tag":"MainCamera","components":[{"type":"engine.Camera"}]})");
        h.AddTemplate("UI/UI_About_End", R"({"name":"UI_About_End","components":[{"type":"engine.Panel"},{"type":"orvane.indiegame.UI_About_End"}]})");
        // The speeds are picked for easy sums: 90 degrees a second for the first turn, 180 for the
        // second, 2 units a second for the walk. The overlook test works out its expected time
        // from them.
        auto& s = GameSetting::Instance();
        s.playerTurnSpeed = 90;
        s.playerTurn2Speed = 180;
        s.playerWalkSpeed = 2;
        // The clear trace and the platform call must both carry this name, and the next level
        // asked for follows from it: Level-1-1 leads to Level-1-2.
        RuntimeGlobalValue::CurrentLevelName = "Level-1-1";
        // The listener captures `this`, so it must not outlive the fixture; TearDown removes it by
        // traceId. The details arrive as string_view and are copied into strings, because a view
        // owns no text.
        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "level.clear") cleared.push_back({std::string(detail), engine::Time::GameTime()});
            if (kind == "item") items.emplace_back(detail);
        });
    }
    void TearDown() override { engine::EventTrace::RemoveListener(traceId); }

    // A built item of `type` at `pos`, turned by `yaw`; its controller.
    template <class C>
    C* AddItem(InteractItemType type, engine::Vector3 pos, float yaw = 0) {
        // The item goes in through the manager as level data would, and the controller is then
        // fetched from the object built for it. So the type-to-controller binding is tested along
        // with the controller.
        auto item = std::make_shared<InteractItem>();
        item->type = type;
        item->position = pos;
        item->rotation = engine::Vector3(0, yaw, 0);
        item->scale = engine::Vector3(1, 1, 1);
        ScenceInteractObjectManager::Instance()->AddObject(item);
        auto built = ScenceInteractObjectManager::Instance()->GetItemsByType({type});
        // Takes the last item of the type, which is the new one as long as the manager appends; no
        // test here adds two of one type through this helper. The result is null when nothing was
        // built or the object has no C, hence the ASSERT_TRUE on it in several tests.
        return built.empty() ? nullptr : built.back()->Owner()->GetComponent<C>();
    }
    // The girl standing on a start point of the mode ("1" OverLook, "2" Horizontal).
    PlayerBehaviour* StandingGirl(const char* mode) {
        // The box is 1 high with its centre at -0.5, so its top lies at height 0, level with the
        // start point.
        auto* floor = engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
        // The start point carries the control mode, so it has to exist before the player is
        // created.
        h.AddStartPoint({0, 0, 0}, 0, mode);
        PlayerBehaviour* pb = h.CreatePlayer();
        // Her stand state must have written its own Idel entry before a test takes its count, or
        // the "+ 1" checks would be off by one.
        h.RunFrames(2);
        return pb;
    }
    // Null when there is no follow camera or it is of another type.
    FollowCameraBase* Camera() { return dynamic_cast<FollowCameraBase*>(RuntimeGlobalValue_C::FollowCamera.Get()); }

    characters_test::CharactersHarness h;
    std::vector<Cleared> cleared;
    std::vector<std::string> items;  // details of "item" trace events
    int traceId = 0;
};

// Follows one clear along its whole chain: turn to centerPos, walk there, turn to the exit
// direction, walk out for 3 s, end the level. The checks sit just before and just after the links'
// expected ends, so a missing or reordered link shows.
TEST_F(PointControlsTest, OverlookClearTurnsWalksThreeUnitsTurnsAndThreeSecondsLaterEndsTheLevel) {
    PlayerBehaviour* pb = StandingGirl("1");
    // Set before the item is added, because the reset under test happens while the item is being
    // built.
    EndPoint_Control::SetIsClear(true);  // as the last level's clear left it
    auto* end = AddItem<EndPoint_Control>(InteractItemType::EndPoint, {0, 0, 4});
    ASSERT_TRUE(end);
    ASSERT_TRUE(Camera());
    EXPECT_FALSE(EndPoint_Control::IsClear()) << "an end point's Begin resets the flag";

    // Read right before the trigger; the expected end of the chain is counted from here.
    const double touched = engine::Time::GameTime();
    ASSERT_TRUE(items.empty());
    // The index shows up in the trace as the "#1" of "EndPoint#1 reached".
    end->ownerSII->InnerData()->fileIndex = 1;
    const int idles = h.log.Count("CrossAnimation:Idel");  // her stand state wrote one already
    end->TriggerIn(pb);
    // From here to the Go check no frame runs, so all these effects must happen inside TriggerIn
    // itself.
    EXPECT_TRUE(EndPoint_Control::IsClear());
    EXPECT_EQ(items, std::vector<std::string>{"EndPoint#1 reached"});
    EXPECT_FALSE(pb->Owner()->GetComponent<ScenceInteractReceiver>()->Enabled()) << "no further item triggers";
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_Main"));
    EXPECT_EQ(h.log.Count("CrossAnimation:Idel"), idles + 1) << "the end point cross-fades her to Idel";
    EXPECT_TRUE(h.log.Contains("CrossAnimation:Go"));

    // Turn 36.9 degrees at 90/s (0.41 s), walk 5 units to centerPos (3, 0, 4) at 2/s (2.5 s).
    h.Seconds(2.8f);
    // Turn and walk end at 0.41 + 2.5 = 2.91 s. At 2.8 s she is still walking; at 3.0 s she stands
    // at centerPos in her second turn, which lasts until about 3.2 s. That is why the position can
    // be checked exactly there.
    EXPECT_TRUE(Camera()->enableFollow()) << "the camera follows her to centerPos";
    h.Seconds(0.2f);
    EXPECT_NEAR(Flat(pb->GetTransform()->Position()).x, 3, 0.05f);
    EXPECT_NEAR(Flat(pb->GetTransform()->Position()).z, 4, 0.05f);
    EXPECT_FALSE(Camera()->enableFollow()) << "and stops there";

    // Turn 53.1 degrees at 180/s (0.3 s), then 3 s while she walks out.
    const double expected = touched + 36.87 / 90 + 2.5 + 53.13 / 180 + 3;
    // The sum is 0.41 + 2.5 + 0.295 + 3, about 6.2 s after the touch. The wait is taken from the
    // current game time, so frame rounding in the earlier waits does not add up.
    h.Seconds(static_cast<float>(expected - engine::Time::GameTime()) - 0.1f);
    EXPECT_TRUE(cleared.empty()) << "not before the 3 s are up";
    h.Seconds(0.2f);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].level, "Level-1-1");
    EXPECT_NEAR(cleared[0].time, expected, 4.0 / 60) << "a frame or two for each link of the chain";
    EXPECT_EQ(Finished(), std::vector<std::string>{"Level-1-1"}) << "the platform hears of it first";
    EXPECT_TRUE(h.log.Contains("start Level-1-2")) << "the next level is asked for (no game flow in this test)";
    // The fallback passed is 1, so a 2 has to come from stored progress.
    EXPECT_EQ(SaveDataHelper::GetInt("CurrentLevel", 1), 2) << "asking records progress";

    engine::Vector3 p = pb->GetTransform()->Position();
    EXPECT_GT(p.x, 3.5f) << "she walks on towards endPos (18, 0, 4)";
    EXPECT_NEAR(p.z, 4, 0.05f);
    // The item has yaw 0, so its right is +x, which is a yaw of 90.
    EXPECT_NEAR(pb->GetTransform()->EulerAngles().y, 90, 0.5f) << "facing along the end point's right";
}

// Side-view mode has no turn and no walk, just a delay of 1 s. The checks at 0.9 s and 1.1 s
// enclose it.
TEST_F(PointControlsTest, HorizontalClearStopsTheCameraAndStartsTheNextLevelOneSecondLater) {
    PlayerBehaviour* pb = StandingGirl("2");
    auto* end = AddItem<EndPoint_Control>(InteractItemType::EndPoint, {0, 0, 4});
    const engine::Vector3 before = pb->GetTransform()->Position();
    const double touched = engine::Time::GameTime();
    end->TriggerIn(pb);
    EXPECT_FALSE(Camera()->enableFollow());
    h.Seconds(0.9f);
    EXPECT_TRUE(cleared.empty());
    h.Seconds(0.2f);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_NEAR(cleared[0].time, touched + 1, 2.0 / 60);
    EXPECT_TRUE(Finished().empty()) << "side-view levels do not tell the platform";
    EXPECT_EQ(Flat(pb->GetTransform()->Position()), Flat(before)) << "no walk out";
}

// The other unit and the null come first, and the wait of 1.5 s is longer than the 1 s delay, so a
// timer started by either would show. The same item must then still react to the girl: ignored
// triggers do not use it up.
TEST_F(PointControlsTest, EndPoint2BehavesLikeEndPointAndOtherUnitsAreIgnored) {
    PlayerBehaviour* pb = StandingGirl("2");
    auto* end2 = AddItem<EndPoint2_Control>(InteractItemType::EndPoint2, {0, 0, 4});
    ASSERT_TRUE(end2);
    auto* stranger = engine::SceneObject::Create("Friend")->AddComponent<FriendBehaviour>();
    end2->TriggerIn(stranger);
    end2->TriggerIn(nullptr);
    EXPECT_FALSE(EndPoint_Control::IsClear());
    h.Seconds(1.5f);
    EXPECT_TRUE(cleared.empty());

    end2->TriggerIn(pb);
    EXPECT_TRUE(EndPoint_Control::IsClear());
    h.Seconds(1.1f);
    EXPECT_EQ(cleared.size(), 1u);
}

// After 1 s the first turn (0.41 s) is over and she is on her way to centerPos. End must stop her
// there. The waits add up to 7 s, past the 6.2 s a full chain takes.
TEST_F(PointControlsTest, LeavingTheLevelMidWalkStopsTheExitChain) {
    PlayerBehaviour* pb = StandingGirl("1");
    auto* end = AddItem<EndPoint_Control>(InteractItemType::EndPoint, {0, 0, 4});
    end->TriggerIn(pb);
    h.Seconds(1.f);
    end->End();
    const engine::Vector3 stopped = Flat(pb->GetTransform()->Position());
    h.Seconds(1.f);
    EXPECT_LT(engine::Vector3::Distance(Flat(pb->GetTransform()->Position()), stopped), 1e-3f);
    h.Seconds(5.f);
    EXPECT_TRUE(cleared.empty()) << "the chain ends with its tween";
}

// The counterpart of the test above: End stops a running walk, but the side-view delay, once
// started, runs out and clears the level.
TEST_F(PointControlsTest, ATimerAlreadySetStillFiresAfterTheItemIsRecycled) {
    PlayerBehaviour* pb = StandingGirl("2");
    auto* end = AddItem<EndPoint_Control>(InteractItemType::EndPoint, {0, 0, 4});
    end->TriggerIn(pb);
    end->End();
    h.Seconds(1.1f);
    EXPECT_EQ(cleared.size(), 1u);
}

TEST_F(PointControlsTest, TheStaffPointShowsTheCreditsAndLeavesHerIdle) {
    PlayerBehaviour* pb = StandingGirl("1");
    auto* staff = AddItem<StaffPoint_Control>(InteractItemType::StaffPoint, {0, 0, 4});
    ASSERT_TRUE(staff);
    const int idles = h.log.Count("CrossAnimation:Idel");  // her stand state wrote one already
    staff->TriggerIn(pb);
    EXPECT_TRUE(UIManager::Instance()->IsShowing("UI_About_End"));
    EXPECT_FALSE(UIManager::Instance()->IsShowing("UI_Main"));
    EXPECT_FALSE(pb->Owner()->GetComponent<ScenceInteractReceiver>()->Enabled());
    EXPECT_EQ(h.log.Count("CrossAnimation:Idel"), idles + 1) << "the staff point cross-fades her to Idel";
    // No clear may follow on its own; 5 s is well past the delay of 1 s in side view and the 3 s
    // of the walk out.
    h.Seconds(5);
    EXPECT_TRUE(cleared.empty()) << "the level does not end by itself";

    auto* stranger = engine::SceneObject::Create("Friend")->AddComponent<FriendBehaviour>();
    // Unlike the end points, whose test expects nothing to happen, the staff point also logs an
    // error for another unit.
    staff->TriggerIn(stranger);
    EXPECT_TRUE(h.log.Contains("error: StaffPoint_Control: only the player"));
}

// No player is needed: the binding alone must add the controller and set its link back to the
// item.
TEST_F(PointControlsTest, StartPointsAreBoundAsPassiveMarkers) {
    h.AddStartPoint({1, 0, 2}, 0, "1");
    auto starts = ScenceInteractObjectManager::Instance()->GetItemsByType({InteractItemType::StartPoint});
    ASSERT_EQ(starts.size(), 1u);
    auto* c = starts[0]->Owner()->GetComponent<SIIControlBase>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TypeName(), "pellum.levelmaker.StartPoint_Control");
    EXPECT_EQ(c->ownerSII.Get(), starts[0]);
}

}  // namespace
