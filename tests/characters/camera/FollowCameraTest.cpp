// The follow cameras: installing one on the camera object, where the
// overlook camera stands in both control modes, the level-specific screen
// effects, and the side-view camera's field of view and fog.
#include "support/EngineHarness.h"

#include "characters/camera/CameraTypes.h"
#include "characters/camera/FollowCamera_Horizontal.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "assets/AssetsTypes.h"
#include "effects/DrawLineEffect.h"
#include "effects/EffectsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"
#include "game/RuntimeGlobalValue.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"


#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using pellum::common::RuntimeGlobalValue_C;

// Compares each axis on its own with a tolerance of 0.001, so a failure shows which axis is off
// along with the caller's text.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// The same orientation, whatever Euler form it is read back in.
void ExpectSameRotation(engine::Vector3 euler, engine::Vector3 expected) {
    // Measures the angle between the two rotations in degrees. Yaws of 370 and 10 differ as
    // numbers but give an angle of zero.
    EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::Euler(euler), engine::Quaternion::Euler(expected)), 0, 0.05f);
}

// Sets up a camera object with a hidden overlay child and a girl to follow, without loading a
// level. Tests install a follow camera through SetCamera, run frames, and read back the camera's
// transform, its lens settings and the global render settings. Much of the state involved is
// static, so it is reset both before and after a test.
class FollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        pellum::common::RegisterFrameworkTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        RegisterAssetsTypes();
        RegisterEffectsTypes();
        RegisterCameraTypes();
        // Static state outlives a single test, so singletons, render settings and the level name
        // are brought to known values before the camera is built.
        pellum::common::ResetComponentSingletonsForTests();
        engine::RenderSettings::Reset();
        RuntimeGlobalValue::CurrentLevelName = "Level-1-1";

        cameraObj = engine::SceneObject::Create("Main3DCamera");
        cameraObj->SetTag("MainCamera");
        cam = cameraObj->AddComponent<engine::Camera>();
        effect01 = engine::SceneObject::Create("Camera_Effect01");
        effect01->GetTransform()->SetParent(cameraObj->GetTransform(), false);
        // Starts hidden, so a visible overlay later on can only be the work of installing a
        // camera.
        effect01->SetActive(false);
        // The calls to SetCamera pass a target and a view but no camera object; this global is
        // where the tests make that object known.
        RuntimeGlobalValue_C::FollowCameraObj = cameraObj;

        girl = engine::SceneObject::Create("Girl")->GetTransform();
        girl->SetPosition({3, 0, 5});
        // The girl is turned by 30 degrees so that an offset in world space and one turned with
        // her lead to different places.
        girl->SetEulerAngles({0, 30, 0});
    }
    void TearDown() override {
        RuntimeGlobalValue_C::FollowCameraObj.Reset();
        RuntimeGlobalValue_C::FollowCamera.Reset();
        RuntimeGlobalValue::CurrentLevelName.clear();
        engine::RenderSettings::Reset();
        // The screen effect test changes the width, so the size is put back here; the DPI is
        // handed through unchanged.
        engine::Screen::SetSize(1280, 720, engine::Screen::Dpi());
        pellum::common::ResetComponentSingletonsForTests();
    }
    // Makes a new record per call, so a test can change fields before installing it without
    // affecting another. Fields not set here, such as smoothTime, keep their construction values.
    std::shared_ptr<FollowCameraBase::CameraParam> Param(engine::Vector3 pos, engine::Vector3 rot) {
        auto p = std::make_shared<FollowCameraBase::CameraParam>();
        p->lookAtTarget = girl;
        p->initPos = pos;
        p->initRot = rot;
        p->size = 7;
        p->isOrthographic = true;
        return p;
    }

    testing_support::EngineHarness h;
    engine::SceneObject* cameraObj = nullptr;
    engine::SceneObject* effect01 = nullptr;
    engine::Camera* cam = nullptr;
    engine::Transform* girl = nullptr;
};

TEST_F(FollowCameraTest, TheOverlookCameraHoldsAWorldOffsetFromTheGirlInBothControlModes) {
    struct Mode {
        const char* name;
        engine::Vector3 pos, rot;
    };
    // Both modes run on the same camera object, so the second pass also replaces the camera that
    // the first one installed.
    for (const Mode& m : {Mode{"OverLook", {-10.09f, 11.01f, -1.096f}, {45, 90, 0}},
                          Mode{"Horizontal", {4.43f, 0.58f, 0}, {0, -90, 0}}}) {
        SCOPED_TRACE(m.name);
        // The previous pass ended with the girl elsewhere, so she goes back to the start.
        girl->SetPosition({3, 0, 5});
        auto* follow = FollowCameraBase::SetCamera<FollowCamera_Overlook>(Param(m.pos, m.rot));
        ASSERT_TRUE(follow);
        EXPECT_EQ(RuntimeGlobalValue_C::FollowCamera.Get(), follow);
        EXPECT_TRUE(cam->orthographic);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 7);

        h.RunFrames(1);
        // For the first mode this is 3 - 10.09 = -7.09 in x, 11.01 in y and 5 - 1.096 = 3.904 in
        // z.
        ExpectNear(cameraObj->GetTransform()->Position(), engine::Vector3{3, 0, 5} + m.pos,
                   "the offset is in world space, not turned with the girl");
        ExpectSameRotation(cameraObj->GetTransform()->EulerAngles(), m.rot);

        girl->SetPosition({-4, 1, 2});
        h.RunFrames(1);
        // A single frame must cover the whole move: in the first mode x becomes -4 - 10.09 =
        // -14.09 at once. A damped camera would still be on its way.
        ExpectNear(cameraObj->GetTransform()->Position(), engine::Vector3{-4, 1, 2} + m.pos, "rigid follow, no damping");
    }
}

TEST_F(FollowCameraTest, InstallingACameraReplacesTheOldOneAtTheEndOfTheFrame) {
    auto* first = FollowCameraBase::SetCamera<FollowCamera_Overlook>(Param({0, 5, 0}, {90, 0, 0}));
    h.RunFrames(1);
    // Held as a Ref, so the end of the old component can be observed without touching freed
    // memory.
    engine::Ref<FollowCameraBase> old = first;
    auto* second = FollowCameraBase::SetCamera<FollowCamera_Overlook>(girl, {1, 2, 3}, {10, 0, 0});
    EXPECT_TRUE(old) << "the old component lives until the end of the frame";
    EXPECT_EQ(RuntimeGlobalValue_C::FollowCamera.Get(), second);
    EXPECT_FALSE(cam->orthographic) << "the short form keeps the record's construction values";
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    h.RunFrames(1);
    EXPECT_FALSE(old);
    std::vector<FollowCameraBase*> all;
    // Asking for the base class finds any kind of follow camera, so a leftover one would make the
    // count two.
    cameraObj->GetComponents(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], second);
    ExpectNear(cameraObj->GetTransform()->Position(), girl->Position() + engine::Vector3{1, 2, 3}, "the new offset");
}

TEST_F(FollowCameraTest, FollowingOffLeavesTheCameraWhereItIsAndOnResumesAtOnce) {
    auto* follow = FollowCameraBase::SetCamera<FollowCamera_Overlook>(Param({0, 10, -10}, {45, 0, 0}));
    h.RunFrames(1);
    // The name is overloaded: with an argument it sets the switch, without one it reads it.
    follow->enableFollow(false);
    EXPECT_FALSE(follow->enableFollow());
    girl->SetPosition({20, 0, 0});
    h.RunFrames(2);
    // This is the girl's earlier position {3, 0, 5} plus the offset {0, 10, -10}; her move to x =
    // 20 must leave no trace.
    ExpectNear(cameraObj->GetTransform()->Position(), {3, 10, -5}, "stays put while off");
    follow->enableFollow(true);
    // Switching on sets a smoothing time of 1.5 s, yet the check below expects the full 17 unit
    // jump in x after one frame.
    EXPECT_FLOAT_EQ(follow->_smoothTime, 1.5f);
    h.RunFrames(1);
    ExpectNear(cameraObj->GetTransform()->Position(), {20, 10, -10}, "the smoothing window changes nothing");
}

TEST_F(FollowCameraTest, LevelNamesChooseTheScreenEffect) {
    struct Case {
        const char* level;
        int width, height;
        bool effect01;
        float scaleX;
        bool lines;
    };
    // The overlay is stretched by the screen's aspect ratio relative to 16:9. At 1440 x 720 the
    // ratio is 2, and 2 / (16 / 9) = 1.125; at 1280 x 720 it is 1.
    const Case cases[] = {
        {"Level-2-1", 1280, 720, true, 1.f, false},    // 16:9
        {"Level-2-4", 1440, 720, true, 1.125f, false},  // 18:9
        {"Level-5-3", 1280, 720, false, 1.f, true},
        {"Level-1-1", 1280, 720, false, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RuntimeGlobalValue::CurrentLevelName = c.level;
        engine::Screen::SetSize(c.width, c.height, engine::Screen::Dpi());
        // Cases share one camera object, so what an earlier case showed, stretched or added is
        // undone before the next install.
        effect01->SetActive(false);
        effect01->GetTransform()->SetLocalScale({1, 1, 1});
        // Removed immediately, because a component waiting for the end of the frame would still be
        // found by the check below.
        if (auto* old = cameraObj->GetComponent<DrawLineEffect>()) engine::SceneObject::DestroyImmediate(old);
        FollowCameraBase::SetCamera<FollowCamera_Overlook>(Param({0, 5, 0}, {90, 0, 0}));
        // Checked before a frame has run: the level's effect is chosen during SetCamera itself, so
        // name and screen size must be set before that call.
        EXPECT_EQ(effect01->ActiveSelf(), c.effect01);
        EXPECT_NEAR(effect01->GetTransform()->LocalScale().x, c.scaleX, 1e-4f);
        EXPECT_EQ(cameraObj->GetComponent<DrawLineEffect>() != nullptr, c.lines);
        // Lets the end of the frame pass, when a replaced follow camera goes, so that old ones do
        // not pile up over the cases.
        h.RunFrames(1);
    }
}

TEST_F(FollowCameraTest, ATargetlessRecordPlacesNothing) {
    auto p = Param({1, 1, 1}, {0, 0, 0});
    p->lookAtTarget = nullptr;
    // Without a target the record answers with the origin and does not fail.
    EXPECT_EQ(p->GetPosInWorld(), (engine::Vector3{0, 0, 0}));
    // Away from the origin on purpose of the check: a camera placed at the record's fallback
    // position would land on zero and be noticed.
    cameraObj->GetTransform()->SetPosition({7, 7, 7});
    p->smoothTime = 0.5f;  // no placement on install either
    FollowCameraBase::SetCamera<FollowCamera_Overlook>(p);
    h.RunFrames(2);
    ExpectNear(cameraObj->GetTransform()->Position(), {7, 7, 7}, "nothing to follow");
}

TEST_F(FollowCameraTest, TheRecordTurnsItsOffsetWithTheTarget) {
    auto p = Param({0, 0, 2}, {0, 0, 0});
    // A yaw of 90 degrees turns the offset {0, 0, 2} into {2, 0, 0}, so the expected position is
    // {5, 0, 5}.
    girl->SetEulerAngles({0, 90, 0});
    ExpectNear(p->GetPosInWorld(), engine::Vector3{3, 0, 5} + engine::Vector3{2, 0, 0}, "local +z is world +x");
    ExpectSameRotation(p->GetRotInWorld(true), {0, 90, 0});
    ExpectNear(p->GetRotInWorld(false), {0, 0, 0}, "without the target's rotation: initRot as it is");
}

// Adds nothing to the base fixture; it gives the side-view tests a group name while they share the
// same setup and cleanup.
class HorizontalCameraTest : public FollowCameraTest {};

TEST_F(HorizontalCameraTest, FieldOfViewNarrowsToSixtyAndWidensToEightyAtTheirRates) {
    auto* side = FollowCameraBase::SetCamera<FollowCamera_Horizontal>(Param({4.43f, 0.58f, 0}, {0, 1, 3}));
    ASSERT_TRUE(side);
    // Overwrites the lens value after installing, so the narrowing starts from a known number: 75
    // down to 60 is 15 degrees.
    cam->fieldOfView = 75;
    h.RunFrames(30);  // half a second at 30 degrees a second
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << "and stays there";

    // Turbo widens by one degree a frame, twice the narrowing rate: 10 frames lead from 60 to 70.
    // Another 20 would reach 90, so the exact 80 at the end shows the upper limit holding.
    side->targetTurboMode = true;
    h.RunFrames(10);
    EXPECT_NEAR(cam->fieldOfView, 70, 1e-3f);
    h.RunFrames(20);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80);

    ASSERT_TRUE(side->lookAtPoint);
    EXPECT_EQ(side->lookAtPoint->Owner()->Name(), "lookAt");
    // As a child of the girl the look-at point moves and turns with her, with no update of its
    // own.
    EXPECT_EQ(side->lookAtPoint->Parent(), girl);
    ExpectNear(side->lookAtPoint->LocalPosition(), {0, 1, 3}, "initRot is the look-at point's local position");
    ExpectNear(cameraObj->GetTransform()->Position(), girl->TransformPoint({4.43f, 0.58f, 0}), "the offset turns with the girl");
    // Forward has length one, so the vector from the camera to the point is normalized before
    // comparing.
    ExpectNear(cameraObj->GetTransform()->Forward(),
               (side->lookAtPoint->Position() - cameraObj->GetTransform()->Position()).Normalized(), "looks at it");
}

TEST_F(HorizontalCameraTest, DestroyingItRestoresFogFieldOfViewAndRemovesItsHelpers) {
    engine::RenderSettingsData& fog = engine::RenderSettings::Get();
    // These values differ from the ones the camera installs, for example a density of 0.07 against
    // 0.025; otherwise a missing restore would go unnoticed.
    fog.fog = false;
    fog.fogColor = {0.2f, 0.3f, 0.4f, 1};
    fog.fogMode = engine::FogMode::Exponential;
    fog.fogDensity = 0.07f;
    fog.fogStartDistance = 3;
    fog.fogEndDistance = 90;
    cam->fieldOfView = 50;
    // A copy, while fog is a reference to the live settings. It must be taken before the install,
    // which overwrites them.
    const engine::RenderSettingsData before = fog;

    auto* side = FollowCameraBase::SetCamera<FollowCamera_Horizontal>(Param({4, 1, 0}, {0, 0, 2}));
    EXPECT_TRUE(fog.fog);
    EXPECT_EQ(fog.fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(fog.fogDensity, 0.025f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 60);
    ASSERT_TRUE(cameraObj->GetComponent<engine::SphereCollider>());
    // Fetched while side is still alive; after the Destroy below, the component may no longer be
    // read.
    engine::Ref<engine::Transform> look = side->lookAtPoint;
    h.RunFrames(5);

    engine::SceneObject::Destroy(side);
    h.RunFrames(1);
    EXPECT_EQ(fog.fog, before.fog);
    EXPECT_EQ(fog.fogColor, before.fogColor);
    EXPECT_EQ(fog.fogMode, before.fogMode);
    EXPECT_FLOAT_EQ(fog.fogDensity, before.fogDensity);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, before.fogStartDistance);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, before.fogEndDistance);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    // The helpers are checked one frame later than the settings, which leaves time for removals
    // that are requested while the camera itself is being torn down.
    h.RunFrames(1);
    EXPECT_FALSE(look);
    EXPECT_FALSE(cameraObj->GetComponent<engine::SphereCollider>());
}

}  // namespace
