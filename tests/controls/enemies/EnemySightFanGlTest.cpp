// The "visible sight" aid drawn by the OpenGL backend (SDL's offscreen
// driver), seen from straight above: the fan colours the floor in front of
// the enemy and stops at a wall across its sight; it follows the option as
// it is turned off and on, and while off no floor pixel takes its colour.
#include "support/EngineHarness.h"

#include "controls/enemies/EnemySightFan.h"
#include "game/LayerDefine.h"
#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

namespace {

using pellum::levelmaker::EnemySightFan;

class SightFanGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RenderSettings::Reset();
        orvane::indiegame::PlayerSettings::ResetForTests();
        engine::WindowOptions o;
        o.width = 200;
        o.height = 200;
        o.vsync = false;
        o.frameCap = 0;
        render = engine::RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(&physics);
        h.engine.AddSystem(render.get());

        auto* camObj = engine::SceneObject::Create("Main3DCamera");
        camObj->GetTransform()->SetPosition({0, 10, 0});
        camObj->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        cam = camObj->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 6;
        cam->backgroundColor = engine::Color::Black();

        Box("Floor", {0, -0.05f, 0}, {20, 0.1f, 20}, {0.5f, 0.5f, 0.5f, 1}, false);
        // A wall across the fan, 2 units ahead, narrower than the fan.
        Box("Wall", {0, 0.5f, 2}, {2, 1, 0.2f}, {0.1f, 0.1f, 0.1f, 1}, true);
        enemy = engine::SceneObject::Create("Enemy");
    }
    void TearDown() override {
        if (render) h.engine.RemoveSystem(render.get());
        h.engine.RemoveSystem(&physics);
        orvane::indiegame::PlayerSettings::ResetForTests();
    }
    void Box(const char* name, engine::Vector3 pos, engine::Vector3 size, engine::Color c, bool wall) {
        auto* b = engine::SceneObject::Create(name);
        b->GetTransform()->SetPosition(pos);
        b->GetTransform()->SetLocalScale(size);
        b->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Cube");
        auto mat = engine::Material::Create("Unlit/Color");
        mat->SetColor("_Color", c);
        b->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
        if (wall) {
            b->SetLayer(orvane::indiegame::LayerDefine::Wall);
            b->AddComponent<engine::BoxCollider>();
        }
    }
    std::shared_ptr<engine::Texture2D> Frame() {
        h.RunFrames(2);
        return engine::Screenshot::Capture();
    }
    // Whether the floor at world (x, z) shows the fan's warm colour.
    bool Warm(const engine::Texture2D& t, float x, float z) const {
        engine::Vector3 s = cam->WorldToScreenPoint({x, 0, z});
        int px = static_cast<int>(s.x), py = static_cast<int>(s.y);  // rows from the bottom, like the screen
        if (px < 0 || py < 0 || px >= t.Width() || py >= t.Height()) return false;
        const uint8_t* p = &t.Pixels()[(static_cast<size_t>(py) * t.Width() + px) * 4];
        return p[0] > p[1] + 25 && p[0] > p[2] + 25;
    }

    testing_support::EngineHarness h;
    engine::PhysicsSystem physics;
    std::unique_ptr<engine::RenderSystem> render;
    engine::Camera* cam = nullptr;
    engine::SceneObject* enemy = nullptr;
};

TEST_F(SightFanGlTest, TheFanColoursTheFloorItSeesAndStopsAtAWall) {
    orvane::indiegame::PlayerSettings::Current().showSight = true;
    auto* fan = EnemySightFan::Attach(enemy, 90, 30, 0.3f, 5);
    ASSERT_NE(fan, nullptr);
    auto shot = Frame();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(fan->Shown());
    EXPECT_TRUE(Warm(*shot, 0, 1)) << "straight ahead, before the wall";
    EXPECT_TRUE(Warm(*shot, 2.5f, 2.8f)) << "to the right, past the wall's end, inside the range";
    EXPECT_FALSE(Warm(*shot, 0, 3.5f)) << "behind the wall";
    EXPECT_FALSE(Warm(*shot, 0, -1)) << "behind the enemy";
    EXPECT_FALSE(Warm(*shot, 0, 5.5f)) << "beyond the range";
    // The middle rays stop at the wall's face (1.9 ahead), the outer ones
    // run their whole length.
    ASSERT_EQ(fan->Distances().size(), 30u);
    EXPECT_NEAR(fan->Distances()[15], 1.9f, 0.05f);
    EXPECT_FLOAT_EQ(fan->Distances()[0], 5.f);
}

TEST_F(SightFanGlTest, TurningTheOptionOffAndOnMidLevelHidesAndShowsTheSameFan) {
    // Off when the enemy begins: nothing drawn.
    auto* fan = EnemySightFan::Attach(enemy, 90, 30, 0.3f, 5);
    ASSERT_NE(fan, nullptr);
    auto plain = Frame();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(fan->Shown());
    for (float z : {0.5f, 1.f, 1.5f}) EXPECT_FALSE(Warm(*plain, 0, z)) << z;

    // Turned on while the level runs: the fan shows at once.
    orvane::indiegame::PlayerSettings::Current().showSight = true;
    auto on = Frame();
    ASSERT_TRUE(on);
    EXPECT_TRUE(fan->Shown());
    for (float z : {0.5f, 1.f, 1.5f}) EXPECT_TRUE(Warm(*on, 0, z)) << z;

    // And off again.
    orvane::indiegame::PlayerSettings::Current().showSight = false;
    auto off = Frame();
    ASSERT_TRUE(off);
    EXPECT_FALSE(fan->Shown());
    for (float z : {0.5f, 1.f, 1.5f}) EXPECT_FALSE(Warm(*off, 0, z)) << z;
    EXPECT_EQ(EnemySightFan::Attach(enemy, 90, 30, 0.3f, 5), fan) << "one fan, never a second";
}

}  // namespace
