// The sight test: 30 rays over 90 degrees from the enemy's left, the
// uncovered sector on its right, the eye range, and what blocks a ray.
#include "EnemiesHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace enemies_test;

// A thin post on the girl's layer: wholly inside one direction's sector.
engine::SceneObject* Post(engine::Vector3 pos, int layer = LayerDefine::LocalPlayer) {
    // The capsule's centre at height 1 and its height of 2 make it reach from the floor to 2 units
    // up. At 3 units away, a radius of 0.03 covers about 0.57 degrees to either side, well under
    // the 3 degrees between neighbouring rays.
    auto* o = engine::SceneObject::Create("Post");
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(pos);
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->radius = 0.03f;
    c->height = 2;
    c->center = {0, 1, 0};
    return o;
}

// Degrees off the enemy's forward (+z), positive to its right (+x).
engine::Vector3 At(float degrees, float distance) {
    // Sine gives x and cosine gives z because zero degrees points along +z: At(90, 3) is about (3,
    // 0, 0).
    const float r = degrees * 3.14159265f / 180.f;
    return {std::sin(r) * distance, 0, std::cos(r) * distance};
}

class EnemySightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done in SetUp because ASSERT can't be used in a constructor; if it fails, gtest skips
        // the test body.
        enemy = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
        ASSERT_TRUE(enemy);
        h.RunFrames(1);
    }
    EnemiesHarness h;
    Enemy_Control* enemy = nullptr;
};

TEST_F(EnemySightTest, RaysCoverMinus45ToPlus42AndLeaveTheRightEdgeOpen) {
    struct Case {
        float degrees;
        bool seen;
    };
    // The rays stand at -45 + 3i degrees for i from 0 to 29, so the last is at -45 + 87 = 42. A
    // post at -44 is a full degree from the nearest ray and is missed; one at 43 reaches down only
    // to about 42.4.
    const Case cases[] = {{-45, true}, {-44, false}, {-30, true}, {-3, true}, {0, true}, {21, true},
                          {42, true},  {43, false},  {44, false}, {44.9f, false}, {-60, false}, {90, false},
                          {180, false}};
    for (const Case& c : cases) {
        engine::SceneObject* post = Post(At(c.degrees, 3));
        // No frame runs between placing the post and casting the rays, so the new collider pose is
        // handed to physics here.
        engine::Physics::SyncTransforms();
        engine::Transform* seen = enemy->GetEyeTarget();
        EXPECT_EQ(seen != nullptr, c.seen) << c.degrees << " degrees";
        if (seen) {
            EXPECT_EQ(seen, post->GetTransform());
        }
        // Removed at once, or this post would still be standing there for the next angle and could
        // be seen in its place.
        engine::SceneObject::DestroyImmediate(post);
    }
}

TEST_F(EnemySightTest, TheFanTurnsWithTheEnemyAndEndsAtTheEyeRange) {
    enemy->GetTransform()->SetEulerAngles({0, 90, 0});  // facing +x
    engine::SceneObject* post = Post({3, 0, 0});
    engine::Physics::SyncTransforms();
    EXPECT_TRUE(enemy->GetEyeTarget());
    post->GetTransform()->SetPosition({5.9f, 0, 0});
    engine::Physics::SyncTransforms();
    EXPECT_TRUE(enemy->GetEyeTarget()) << "inside the 6-unit range";
    // The near side of the post is at 6.2 - 0.03 = 6.17, so all of it lies beyond 6 units.
    post->GetTransform()->SetPosition({6.2f, 0, 0});
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(enemy->GetEyeTarget()) << "beyond the range";
    enemy->SearchDensity = 0;
    // Back to a distance where it was seen before, so that a miss can only come from the zero ray
    // count.
    post->GetTransform()->SetPosition({3, 0, 0});
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(enemy->GetEyeTarget()) << "no rays, no sight";
}

TEST_F(EnemySightTest, WallsAndGeometryBlockItemsDoNotAndAHiddenGirlIsNotSeen) {
    // A post on her layer stands in for the girl, 4 units straight ahead; each obstacle below goes
    // between the two, at z 2.
    engine::SceneObject* girl = Post({0, 0, 4});
    struct Case {
        int layer;
        bool trigger;
        bool blocks;
        const char* what;
    };
    const Case cases[] = {{LayerDefine::Wall, false, true, "a wall"},
                          {LayerDefine::Wall, true, true, "a passable wall's trigger"},
                          {LayerDefine::Default, false, true, "level geometry"},
                          {LayerDefine::ScenceInteract, false, false, "an item"},
                          {LayerDefine::ScenceInteract, true, false, "an item's trigger"}};
    for (const Case& c : cases) {
        engine::SceneObject* w = h.Wall({0, 1, 2}, {3, 2, 0.2f}, c.layer, c.trigger);
        engine::Physics::SyncTransforms();
        EXPECT_EQ(enemy->GetEyeTarget() == nullptr, c.blocks) << c.what;
        engine::SceneObject::DestroyImmediate(w);
    }
    // The last obstacle is already gone, so her layer is the one thing that differs from a clear
    // view.
    girl->SetLayer(LayerDefine::HideArea);
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(enemy->GetEyeTarget()) << "hidden (layer 10): the rays pass her";
}

}  // namespace
