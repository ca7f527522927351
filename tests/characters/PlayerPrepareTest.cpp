// The prepare state: time scale, placement on the first start point, the
// follow camera, the control mode, the footsteps, then standing.
#include "CharactersHarness.h"

#include "characters/FootEffectControl.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;
using pellum::common::RuntimeGlobalValue_C;

namespace {

// Creates the player on different start points and checks what the prepare state leaves behind:
// her placement, the static control mode in MoveParam, the follow camera held in
// RuntimeGlobalValue_C and the state she ends in. Installed fetches that camera for the tests. The
// failure cases show the order of the steps, since what precedes the failing step is done and what
// follows is not.
class PlayerPrepareTest : public ::testing::Test {
protected:
    // The overlook follow camera the prepare state installed on the camera
    // object, and how many follow cameras that object carries.
    FollowCamera_Overlook* Installed(int* count = nullptr) {
        // Stays empty when there is no camera object, so count becomes 0 instead of being left as
        // it was. The returned camera comes from the separate global reference, which is why tests
        // check both.
        std::vector<FollowCameraBase*> all;
        if (engine::SceneObject* obj = RuntimeGlobalValue_C::FollowCameraObj.Get()) obj->GetComponents(all);
        if (count) *count = static_cast<int>(all.size());
        return dynamic_cast<FollowCamera_Overlook*>(RuntimeGlobalValue_C::FollowCamera.Get());
    }
    characters_test::CharactersHarness h;
};

TEST_F(PlayerPrepareTest, OverLookLevelsPlaceHerAndLookDownFromBehind) {
    h.AddStartPoint({2, 0, 3}, 90, "1");
    h.AddStartPoint({9, 0, 9}, 0, "2");  // only the first start point counts
    // A value other than 1, so that the check below can tell that preparing changed it.
    engine::Time::SetTimeScale(0);
    PlayerBehaviour* pb = h.CreatePlayer();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << "preparing forces the time scale to 1";
    // No frame has run yet: she enters Prepare while being created, and the switch to Stand comes
    // with the first frame.
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Prepare);
    h.RunFrames(1);

    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Stand) << "standing at the end of the first frame";
    EXPECT_NEAR(engine::Vector3::Distance(pb->GetTransform()->Position(), {2, 0, 3}), 0, 1e-3);
    EXPECT_NEAR(pb->GetTransform()->EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(MoveParam::Mode, MoveParam::EControlMode::OverLook);
    EXPECT_FLOAT_EQ(MoveParam::StartPicth, 90);

    ASSERT_NE(RuntimeGlobalValue_C::FollowCameraObj.Get(), nullptr);
    EXPECT_EQ(RuntimeGlobalValue_C::FollowCameraObj->Name(), "Main3DCamera");
    int installs = 0;
    FollowCamera_Overlook* follow = Installed(&installs);
    ASSERT_NE(follow, nullptr);
    ASSERT_EQ(installs, 1);
    const FollowCameraBase::CameraParam& setup = *follow->inputParam;
    EXPECT_EQ(setup.lookAtTarget.Get(), pb->GetTransform());
    EXPECT_EQ(setup.initPos, engine::Vector3(-10.09f, 11.01f, -1.096f));
    EXPECT_EQ(setup.initRot, engine::Vector3(45, 90, 0));
    EXPECT_FLOAT_EQ(setup.size, 7) << "cameraFOV1";
    EXPECT_TRUE(setup.isOrthographic);
    EXPECT_FLOAT_EQ(setup.fov, 45);

    engine::Transform* model = pb->GetTransform()->Find("Girl");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Owner()->GetComponent<FootEffectControl>(), nullptr) << "footsteps go on the model";
}

TEST_F(PlayerPrepareTest, HorizontalLevelsLookFromTheSide) {
    // The blanks around the number are accepted, and the mode is still read as 2.
    h.AddStartPoint({0, 0, 0}, 0, " 2 ");
    h.CreatePlayer();
    h.RunFrames(1);
    EXPECT_EQ(MoveParam::Mode, MoveParam::EControlMode::Horizontal);
    EXPECT_FLOAT_EQ(MoveParam::StartPicth, 0) << "the camera's -90 is not her facing offset";
    ASSERT_NE(Installed(), nullptr);
    EXPECT_EQ(Installed()->inputParam->initPos, engine::Vector3(4.43f, 0.58f, 0));
    EXPECT_EQ(Installed()->inputParam->initRot, engine::Vector3(0, -90, 0));

    // In the side view any push with a rightward part faces her right (0),
    // whatever its tilt; straight up counts as right too, the rest is left.
    struct Case {
        engine::Vector2 axis;
        float pitch;
    } cases[] = {
        {{1, 0}, 0},     {{0.9f, 0.3f}, 0},   {{0.7f, 0.7f}, 0},   {{0.1f, 0.99f}, 0}, {{0, 1}, 0},
        {{0.9f, -0.3f}, 0}, {{-1, 0}, 180}, {{-0.7f, 0.7f}, 180}, {{-0.9f, -0.3f}, 180}, {{0, -1}, 180},
    };
    // This object is not the player's own. It works because Mode and StartPicth are static and
    // were set when she was prepared above, so the player has to be created first.
    MoveParam move;
    for (const Case& c : cases) {
        move.SetParam(c.axis);
        EXPECT_FLOAT_EQ(move.Pitch(), c.pitch) << c.axis.x << "," << c.axis.y;
    }
}

TEST_F(PlayerPrepareTest, WithoutAStartPointSheStaysWhereSheWasMadeAndNeverStands) {
    PlayerBehaviour* pb = h.CreatePlayer();
    // A single frame is enough for her to stand in the normal case, so three show that she really
    // remains in Prepare.
    h.RunFrames(3);
    EXPECT_TRUE(h.log.Contains("error: Not Find StartPoint!"));
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Prepare);
    EXPECT_EQ(RuntimeGlobalValue_C::FollowCameraObj.Get(), nullptr);
    // Starts at -1 so that the 0 below can only have been written by Installed.
    int installs = -1;
    Installed(&installs);
    EXPECT_EQ(installs, 0) << "no follow camera";
}

TEST_F(PlayerPrepareTest, AStartPointWithoutAModeNumberStopsAfterThePlacement) {
    h.AddStartPoint({5, 0, 0}, 0, "overlook");
    PlayerBehaviour* pb = h.CreatePlayer();
    h.RunFrames(2);
    EXPECT_TRUE(h.log.Contains("error: StartPoint simpleData is not a control mode: \"overlook\""));
    // The position is taken over before the mode text is read, so she stands at x = 5 although
    // preparing stops there.
    EXPECT_NEAR(pb->GetTransform()->Position().x, 5, 1e-3);
    EXPECT_EQ(pb->FSM->CurrentStateId(), PlayerState::Prepare);
    int installs = -1;
    Installed(&installs);
    EXPECT_EQ(installs, 0) << "no follow camera";
}

}  // namespace
