// Walls between the overlook camera and the girl fade out of the way and
// come back once she has moved on; floors, items and triggers never fade.
#include "support/EngineHarness.h"

#include "characters/camera/CameraTypes.h"
#include "characters/camera/FollowCamera_Overlook.h"
#include "characters/camera/OccluderFade.h"

#include "assets/AssetsTypes.h"
#include "effects/EffectsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"
#include "game/RuntimeGlobalValue.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane::indiegame;
using pellum::common::RuntimeGlobalValue_C;

// The overlook view of the game: 45 degrees down along +x from behind.
const engine::Vector3 kOffset{-10.09f, 11.01f, -1.096f};
// Yaw 90 looks along +x and pitch 45 looks down. Over the 10.09 units to the girl the view drops
// by 10.09, so from a height of 11.01 its centre passes her at about 0.92, above the floor she
// stands on.
const engine::Vector3 kAngles{45, 90, 0};

// Builds a small room without level data: groups for walls, floors and items, a girl, and real
// physics, since the walls are found through their colliders. Install brings in the overlook
// camera, which adds the fader to the camera object. Tests then move the girl or remove things,
// run frames, and look at which material a renderer currently holds.
class OccluderFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        pellum::common::RegisterFrameworkTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        RegisterAssetsTypes();
        RegisterEffectsTypes();
        RegisterCameraTypes();
        pellum::common::ResetComponentSingletonsForTests();
        RuntimeGlobalValue::CurrentLevelName = "Level-1-1";
        // The engine gets a pointer to a member of this fixture, so the system has to be removed
        // again in TearDown.
        h.engine.AddSystem(&physics);

        cameraObj = engine::SceneObject::Create("Main3DCamera");
        cameraObj->SetTag("MainCamera");
        cameraObj->AddComponent<engine::Camera>();
        RuntimeGlobalValue_C::FollowCameraObj = cameraObj;

        girl = engine::SceneObject::Create("Girl")->GetTransform();
        girl->SetPosition({0, 0, 3});

        walls = MakeGroup("Walls", false);
        floors = MakeGroup("Floors", true);
        items = engine::SceneObject::Create("Items")->GetTransform();
    }
    void TearDown() override {
        RuntimeGlobalValue_C::FollowCameraObj.Reset();
        RuntimeGlobalValue_C::FollowCamera.Reset();
        RuntimeGlobalValue::CurrentLevelName.clear();
        pellum::common::ResetComponentSingletonsForTests();
        // The physics system is declared after the harness and so destroyed before it; left
        // registered, the engine would keep a dangling pointer.
        h.engine.RemoveSystem(&physics);
    }

    static engine::Transform* MakeGroup(const char* name, bool walkable) {
        engine::SceneObject* g = engine::SceneObject::Create(name);
        // The marker sits on the group and not on the pieces, so whether a piece is walkable can
        // be read only from its parent.
        g->AddComponent<engine::NavMeshStatic>()->walkable = walkable;
        return g->GetTransform();
    }
    // A 0.4 x 1.3 x 6 wall (along z) centred at x, on the floor.
    engine::Renderer* Wall(engine::Transform* parent, float x, const char* shader = "Diffuse", bool trigger = false) {
        engine::SceneObject* w = engine::SceneObject::Create("Wall");
        w->GetTransform()->SetParent(parent, false);
        // Half of the height 1.3 is 0.65, so the box stands on y = 0. At x = -0.5 it covers -0.7
        // to -0.3, and z = 3 is where the girl starts.
        w->GetTransform()->SetPosition({x, 0.65f, 3});
        auto* box = w->AddComponent<engine::BoxCollider>();
        box->size = {0.4f, 1.3f, 6};
        box->isTrigger = trigger;
        auto* r = w->AddComponent<engine::MeshRenderer>();
        // Each piece gets a material of its own with alpha 1, so a change seen on one cannot come
        // from another.
        auto m = engine::Material::Create(shader);
        m->SetColor("_Color", {0.5f, 0.55f, 0.7f, 1});
        r->SetSharedMaterial(m);
        return r;
    }
    // Returns the fader found on the camera object after installing, or null if the overlook
    // camera did not bring one.
    OccluderFade* Install() {
        auto p = std::make_shared<FollowCameraBase::CameraParam>();
        p->lookAtTarget = girl;
        p->initPos = kOffset;
        p->initRot = kAngles;
        p->size = 6;
        p->isOrthographic = true;
        FollowCameraBase::SetCamera<FollowCamera_Overlook>(p);
        return cameraObj->GetComponent<OccluderFade>();
    }
    // Reads the material the renderer holds at this moment, which is the replacement while a piece
    // is faded and the original otherwise.
    static std::string ShaderOf(engine::Renderer* r) { return r->SharedMaterial()->GetShader()->Name(); }
    static float AlphaOf(engine::Renderer* r) { return r->SharedMaterial()->GetColor("_Color").a; }

    testing_support::EngineHarness h;
    engine::PhysicsSystem physics;
    engine::SceneObject* cameraObj = nullptr;
    engine::Transform* girl = nullptr;
    engine::Transform* walls = nullptr;
    engine::Transform* floors = nullptr;
    engine::Transform* items = nullptr;
};

TEST_F(OccluderFadeTest, AWallBetweenTheCameraAndHerFadesAndComesBackWhenSheMovesOn) {
    // A 45 degree line of sight to a point at height h on her is at h + 0.3 when it leaves this
    // wall at x = -0.3. The wall is 1.3 high, so it covers her up to a height of about 1.
    engine::Renderer* front = Wall(walls, -0.5f);  // the camera side, right against her
    engine::Renderer* behind = Wall(walls, 1.0f);  // beyond her: hides nothing of her
    // Keeps the original instance, so the end of the test can compare pointers: an equal copy
    // would not do.
    const std::shared_ptr<engine::Material> solid = front->SharedMaterial();
    OccluderFade* fade = Install();
    ASSERT_NE(fade, nullptr) << "the overlook camera brings its fader";

    h.RunFrames(1);
    EXPECT_EQ(ShaderOf(front), "Transparent/Diffuse");
    EXPECT_LT(AlphaOf(front), 1.f);
    EXPECT_GT(AlphaOf(front), fade->fadedAlpha) << "it eases, it does not pop";
    EXPECT_EQ(solid->GetColor("_Color").a, 1.f) << "the shared material is left alone";
    EXPECT_GT(front->SharedMaterial()->RenderQueue(), engine::kQueueAlphaTest) << "drawn over her";
    EXPECT_LT(front->SharedMaterial()->RenderQueue(), engine::kQueueFirstTransparent) << "it keeps its shadow";
    h.RunFrames(30);
    EXPECT_NEAR(AlphaOf(front), fade->fadedAlpha, 1e-4f);
    EXPECT_EQ(behind->SharedMaterial()->GetShader()->Name(), "Diffuse");
    EXPECT_EQ(fade->FadingCount(), 1);

    // From x = 4 the line of sight passes the front wall's near edge at 4.3 above the point looked
    // at, and the other wall at x = 1.2 at 2.8 above it. Both are over the height of 1.3, so
    // neither wall hides her.
    girl->SetPosition({4, 0, 3});  // out in the room
    h.RunFrames(2);
    EXPECT_GT(AlphaOf(front), fade->fadedAlpha);
    // Fading back is gradual too: after two frames the alpha lies between the faded and the full
    // value.
    EXPECT_LT(AlphaOf(front), 1.f);
    h.RunFrames(30);
    EXPECT_EQ(front->SharedMaterial(), solid) << "fully back: its own shared material again";
    EXPECT_EQ(fade->FadingCount(), 0);
}

TEST_F(OccluderFadeTest, OnlyTheLevelsSolidBlockingGeometryFades) {
    struct Case {
        const char* what;
        int group;  // 0 walls, 1 floors, 2 outside the static geometry
        const char* shader;
        bool trigger;
    };
    // Each case differs in one respect from the front wall of the test above, which does fade: its
    // group, its trigger flag or its shader.
    const Case cases[] = {
        {"a walkable piece (floor, step)", 1, "Diffuse", false},
        {"an item outside the static geometry", 2, "Diffuse", false},
        {"a trigger volume", 0, "Diffuse", true},
        {"a piece with a look of its own", 0, "Custom/BorderLine", false},
    };
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Transform* parents[] = {walls, floors, items};
        engine::Renderer* r = Wall(parents[c.group], -0.5f, c.shader, c.trigger);
        const std::shared_ptr<engine::Material> own = r->SharedMaterial();
        // Three frames are enough, because a wall that fades already holds a replaced material
        // after the first one.
        h.RunFrames(3);
        EXPECT_EQ(r->SharedMaterial(), own);
        EXPECT_EQ(AlphaOf(r), 1.f);
        // Must be gone before the next case puts its piece in the same place, so it is not left to
        // the end of the frame.
        engine::SceneObject::DestroyImmediate(r->Owner());
    }
}

TEST_F(OccluderFadeTest, TheFaderPutsBackEveryMaterialWhenItGoes) {
    engine::Renderer* front = Wall(walls, -0.5f);
    const std::shared_ptr<engine::Material> solid = front->SharedMaterial();
    OccluderFade* fade = Install();
    h.RunFrames(5);
    // Makes sure the material was really swapped; otherwise the check after the removal would pass
    // without a restore.
    ASSERT_NE(front->SharedMaterial(), solid);
    engine::SceneObject::Destroy(fade);
    h.RunFrames(1);
    EXPECT_EQ(front->SharedMaterial(), solid);

    // A faded piece destroyed with its level is dropped, not touched.
    fade = cameraObj->AddComponent<OccluderFade>();
    // The camera is still installed, so a new fader is added directly; the pointer to the first
    // one is no longer valid.
    h.RunFrames(5);
    ASSERT_EQ(fade->FadingCount(), 1);
    // Destroyed while the fader still lists it. The count must fall to zero, and front may not be
    // used after this.
    engine::SceneObject::Destroy(front->Owner());
    h.RunFrames(2);
    EXPECT_EQ(fade->FadingCount(), 0);
}

}  // namespace
