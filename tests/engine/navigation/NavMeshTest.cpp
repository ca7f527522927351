// Building the navigation mesh and path queries.
#include "NavigationFixture.h"

#include <cmath>

namespace nav_test {
namespace {

TEST_F(NavigationTest, LoadingALevelBuildsItsMesh) {
    EXPECT_FALSE(NavMesh::Available());
    // LoadLevel asks for the mesh and so waits for its build, which is why the tile count, build
    // time and log line can be read right after it.
    LoadLevel(0);
    EXPECT_TRUE(NavMesh::Available());
    EXPECT_GT(nav.TileCount(), 0);
    EXPECT_GT(nav.LastBuildMilliseconds(), 0);
    EXPECT_TRUE(h.log.Contains("NavMesh built:"));
    auto hit = NavMesh::SamplePosition({3, 1, 3}, 2);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 0, 0.1f);
}

TEST_F(NavigationTest, ScenesWithoutMarkedGeometryBuildNothing) {
    // The box has a collider but no NavMeshStatic on itself or above it, so it gives the build
    // nothing. Its top is at y = 0.5, the height of the path's ends below.
    h.AddScene("Menu", R"({"name":"Menu","roots":[)" + BoxNode("Prop", {0, 0, 0}, {10, 1, 10}) + "]}");
    h.engine.LoadScene("Menu", LoadSceneMode::Single);
    EXPECT_FALSE(nav.HasNavMesh());
    NavMeshPath p;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0.5f, 0}, {1, 0.5f, 1}, 1, p));
    EXPECT_EQ(p.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationTest, OpenFloorGivesAStraightPathFromTheStart) {
    LoadLevel(0);
    NavMeshPath p = Path({-5, 0, -5}, {5, 0, 5});
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    // Start and goal alone: a third corner would mean a needless bend on open floor.
    ASSERT_EQ(p.corners.size(), 2u);
    EXPECT_NEAR(p.corners[0].x, -5, 0.05f);
    EXPECT_NEAR(p.corners[0].z, -5, 0.05f);
    EXPECT_NEAR(p.corners[1].x, 5, 0.05f);
    EXPECT_NEAR(p.corners[1].z, 5, 0.05f);
}

TEST_F(NavigationTest, PathsGoAroundBlockingGeometry) {
    LoadLevel(3);
    NavMeshPath p = Path({-5, 0, 6}, {5, 0, 6});
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    // The straight line at z = 6 runs into the wall, which stands from z = 1.5 to 10, so the path
    // has to bend.
    EXPECT_GT(p.corners.size(), 2u);
    EXPECT_TRUE(ThroughGap(p, 1.5f));
    // Corners keep the agents' radius from the wall ends.
    for (Vector3 c : p.corners)
        if (std::fabs(c.x) < 0.5f) {
            // Corners this near x = 0 are the turns at the wall ends. With the ends at 1.5 they
            // must stay within 1.35 of the middle.
            EXPECT_LT(std::fabs(c.z), 1.5f - 0.15f);
        }
}

TEST_F(NavigationTest, UnreachableGoalsGivePartialPaths) {
    LoadLevel(3);
    // An enclosure around the goal, built as blocking geometry.
    SceneObject* pen = SceneObject::Create("Pen");
    // One mark on the parent serves all four sides, which carry colliders only.
    pen->AddComponent<NavMeshStatic>()->walkable = false;
    struct Side { Vector3 pos, size; };
    // Four walls 4 units long, centred 2 units from (5, 6) on each side, meet at their ends and
    // close the ring around the goal.
    for (Side s : {Side{{5, 1, 4}, {4, 2, 0.4f}}, Side{{5, 1, 8}, {4, 2, 0.4f}}, Side{{3, 1, 6}, {0.4f, 2, 4}},
                   Side{{7, 1, 6}, {0.4f, 2, 4}}}) {
        SceneObject* w = SceneObject::Create("Side");
        w->GetTransform()->SetParent(pen->GetTransform());
        w->GetTransform()->SetPosition(s.pos);
        w->AddComponent<BoxCollider>()->size = s.size;
    }
    // The pen was made after the level's mesh, so it counts only once the mesh is built again.
    ASSERT_TRUE(nav.Build());
    NavMeshPath p = Path({-5, 0, 6}, {5, 0, 6});
    // Asked directly because Path() drops the result: a partial path still returns true, and only
    // the status tells it from a complete one.
    EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, 6}, {5, 0, 6}, 1, p));
    EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(p.corners.empty());
    Vector3 end = p.corners.back();
    EXPECT_FALSE(end.x > 3 && end.x < 7 && end.z > 4 && end.z < 8) << "ends outside the pen";
}

TEST_F(NavigationTest, AreaMaskSelectsTheWalkableArea) {
    LoadLevel(0);
    EXPECT_EQ(Path({0, 0, 0}, {3, 0, 0}, 1).status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Path({0, 0, 0}, {3, 0, 0}, NavMesh::kAllAreas).status, NavMeshPathStatus::PathComplete);
    // The mask is a set of area bits. The floor is in the area of bit 1, so a mask of 2 leaves
    // nothing to stand on and the path is invalid, not partial.
    EXPECT_EQ(Path({0, 0, 0}, {3, 0, 0}, 2).status, NavMeshPathStatus::PathInvalid);
    // The floor ends at x = 10, so this goal is 20 units from the nearest mesh.
    EXPECT_EQ(Path({0, 0, 0}, {30, 0, 0}, 1).status, NavMeshPathStatus::PathInvalid) << "goal far off the mesh";
}

TEST_F(NavigationTest, UnloadingTheLevelDropsItsMesh) {
    LoadLevel(0);
    ASSERT_TRUE(h.engine.UnloadScene("Level"));
    h.RunFrames(1);
    EXPECT_FALSE(nav.HasNavMesh());
}

TEST_F(NavigationTest, WalkableMarkingFollowsTheNearestMark) {
    // A raised platform: walkable on top when marked so, a hole when not.
    struct Case {
        bool walkable;
        bool onTop;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.walkable);
        LoadLevel(0);
        SceneObject* deck = SceneObject::Create("Deck");
        deck->GetTransform()->SetPosition({0, 0.5f, 0});
        deck->AddComponent<NavMeshStatic>()->walkable = c.walkable;
        // The deck fills y = 0 to 1. The query below starts at 1.2 and reaches down to 0.7, so it
        // can find the deck's top but not the floor at 0.
        deck->AddComponent<BoxCollider>()->size = {4, 1, 4};
        ASSERT_TRUE(nav.Build());
        auto hit = NavMesh::SamplePosition({0, 1.2f, 0}, 0.5f);
        EXPECT_EQ(bool(hit), c.onTop);
        if (hit) {
            EXPECT_NEAR(hit->position.y, 1, 0.1f);
        }
        // The deck covers x and z from -2 to 2, across the straight line, but leaves 8 units of
        // floor on either side.
        EXPECT_EQ(Path({-8, 0, 0}, {8, 0, 0}).status, NavMeshPathStatus::PathComplete) << "around the deck";
    }
}

TEST_F(NavigationTest, OnlyFrontFacesAndOutsidesAreWalkedOn) {
    LoadLevel(0);
    // The floor box spans y = -1 to 0. From -0.9 a reach of 0.3 takes in its underside and inside
    // but stays clear of the walkable top.
    EXPECT_FALSE(NavMesh::SamplePosition({0, -0.9f, 0}, 0.3f)) << "nothing inside the floor box";
    // Two raised mesh floors: front (clockwise from above) up, and upside down.
    struct Case {
        float x;
        std::vector<int> tris;
        bool walkable;
    };
    // The same four corners wound both ways: 0, 1, 2 gives a normal pointing up, while swapping
    // the last two indices of each triangle turns it down.
    const Case cases[] = {{-5, {0, 1, 2, 0, 2, 3}, true}, {5, {0, 2, 1, 0, 3, 2}, false}};
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("Loft");
        o->GetTransform()->SetPosition({c.x, 3, 0});
        o->AddComponent<NavMeshStatic>();
        o->AddComponent<MeshCollider>()->SetMesh({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, c.tris);
    }
    ASSERT_TRUE(nav.Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(bool(NavMesh::SamplePosition({c.x, 3.2f, 0}, 0.3f)), c.walkable);
    }
}

}  // namespace
}  // namespace nav_test
