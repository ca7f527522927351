// Ray casts and sphere overlaps by layer mask.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Three boxes stand in a row along +x, each 1 thick, so a ray from the origin meets their near
// faces at x = 1.5, 4.5 and 7.5. The expected distances in the tests below follow from these
// numbers, so moving or resizing a box means working them out again.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        // Along +x from the origin: a trigger (layer 8), a wall (11), a unit (9).
        zone = Box("Zone", {2, 0, 0}, {1, 2, 2}, true, false);
        zone->Owner()->SetLayer(8);
        wall = Box("Wall", {5, 0, 0}, {1, 2, 2}, false, false);
        wall->Owner()->SetLayer(11);
        unit = Box("Unit", {8, 0, 0}, {1, 2, 2}, false, false);
        unit->Owner()->SetLayer(9);
    }
    // Sets bit l for each listed layer: {0, 9, 11} gives 1 + 512 + 2048 = 2561. Layers must lie in
    // 0 to 31, since the shift works on a 32-bit value.
    static LayerMask Mask(std::initializer_list<int> layers) {
        LayerMask m = LayerMask::None();
        for (int l : layers) m.value |= 1u << l;
        return m;
    }
    BoxCollider *zone, *wall, *unit;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderInTheMask) {
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const auto ignore = QueryTriggerInteraction::Ignore, collide = QueryTriggerInteraction::Collide,
               global = QueryTriggerInteraction::UseGlobal;
    // UseGlobal is expected to take in triggers, so the first case stops at Zone. In the "too
    // short" case the unit's face at 7.5 lies beyond the limit of 7.
    const Case cases[] = {
        {"everything", LayerMask::All(), global, Physics::kInfinity, "Zone", 1.5f},
        {"triggers ignored", LayerMask::All(), ignore, Physics::kInfinity, "Wall", 4.5f},
        {"sight mask 0, 9, 11", Mask({0, 9, 11}), collide, 100, "Wall", 4.5f},
        {"only the unit", Mask({9}), collide, 100, "Unit", 7.5f},
        {"too short", Mask({9}), collide, 7, nullptr, 0},
        {"empty mask", LayerMask::None(), collide, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction has length 2, yet the hit distance is expected in world units: Zone at
        // 1.5, not 0.75.
        auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
        // The checks below dereference hit, so a case that expects none has to end here.
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->Owner()->Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    }
    // A direction of zero length is no error: it simply hits nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // A hollow mesh crossed twice counts once, at its first crossing.
    SceneObject* shell = Make("Shell", {11, 0, 0}, false);
    // The two triangles lie at local x = -1 and x = 1, so the ray crosses the shell at 10 and
    // again at 12; only the 10 is reported.
    shell->AddComponent<MeshCollider>()->SetMesh(
        {{-1, -1, -1}, {-1, 1, -1}, {-1, 0, 1}, {1, -1, -1}, {1, 1, -1}, {1, 0, 1}}, {0, 1, 2, 3, 4, 5});
    auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->Owner()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Wall", "Unit", "Shell"}));
    // Stops the test before hits[3] could read past the end of a shorter list.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[3].distance, 10.f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::All(), QueryTriggerInteraction::Ignore).size(), 3u);
}

TEST_F(QueryTest, OverlapSphereFindsShapesItTouches) {
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    // The wide sphere reaches from 1.8 to 8.2 and so touches the facing sides of Zone (2.5) and
    // Unit (7.5). The last one spans 2.55 to 4.45 and fits in the gap between Zone and Wall, 0.05
    // clear of each.
    const Case cases[] = {
        {"wide", {5, 0, 0}, 3.2f, LayerMask::All(), QueryTriggerInteraction::UseGlobal, {"Zone", "Wall", "Unit"}},
        {"items only", {5, 0, 0}, 3.2f, LayerMask::Of(8), QueryTriggerInteraction::Collide, {"Zone"}},
        {"triggers ignored", {5, 0, 0}, 3.2f, LayerMask::Of(8), QueryTriggerInteraction::Ignore, {}},
        {"inside the wall", {5, 0, 0}, 0.1f, LayerMask::All(), QueryTriggerInteraction::UseGlobal, {"Wall"}},
        {"just short of it", {3.5f, 0, 0}, 0.95f, LayerMask::All(), QueryTriggerInteraction::UseGlobal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers))
            names.push_back(col->Owner()->Name());
        // Compares the order too, so the wide case also expects the results in the order the boxes
        // were made.
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(QueryTest, OverlapSphereFollowsTheShapeNotItsBounds) {
    wall->GetTransform()->SetEulerAngles({0, 45, 0});
    Physics::SyncTransforms();
    // Within the turned wall's bounding box, beyond its faces.
    Vector3 p{5 + 0.55f, 0, -0.55f};
    // The turned wall's bounds reach (0.5 + 1) x 0.707 = 1.06 from its centre, so the offset 0.55
    // is inside them. Along the wall's thin axis the point is 0.78 out, 0.28 beyond the face and
    // out of reach of a 0.1 sphere.
    ASSERT_TRUE(wall->WorldBounds().Contains(p));
    EXPECT_TRUE(Physics::OverlapSphere(p, 0.1f, LayerMask::Of(11)).empty());
    EXPECT_EQ(Physics::OverlapSphere({5.2f, 0, 0.2f}, 0.1f, LayerMask::Of(11)).size(), 1u);
}

TEST_F(QueryTest, QueriesSeeChangesOfTheSameFrame) {
    wall->SetEnabled(false);
    // No sync between the switch and the ray: a disabled collider must drop out at once. The mask
    // leaves out layer 8, or Zone would be the nearest hit.
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Mask({0, 9, 11}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, unit);
    BoxCollider* fresh = Box("Fresh", {3.5f, 0, 0}, {0.5f, 2, 2}, false, false);
    // Again without a sync: the new box answers straight away, with its face at 3.25 in front of
    // the unit's 7.5.
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Mask({0, 9, 11}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, fresh);
    // Moved by hand: seen after a sync (or from the next frame on).
    fresh->GetTransform()->SetPosition({20, 0, 0});
    Physics::SyncTransforms();
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Mask({0, 9, 11}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, unit);
}

TEST_F(QueryTest, ScaledAndOffsetShapes) {
    unit->GetTransform()->SetLocalScale({1, 1, 2});
    unit->center = {0, 0, 1};  // scaled: 2 units towards +z
    unit->size = {1, 1, 1};
    // The scale and the two fields were written directly, so the sync must come before the rays.
    // The box then spans z = 1 to 3, which is why the ray at z = 0 misses and the one at z = 2.5
    // hits.
    Physics::SyncTransforms();
    Bounds b = unit->WorldBounds();
    EXPECT_NEAR(b.center.z, 2.f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 2.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of(9)));
    auto hit = Physics::Raycast({0, 0, 2.5f}, {1, 0, 0}, 100, LayerMask::Of(9));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
