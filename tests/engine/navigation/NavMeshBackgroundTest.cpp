// The mesh of a loaded level is built on a worker and joined at its first
// use: what the game sees must not depend on how fast the worker was.
#include "NavigationFixture.h"

#include <sched.h>

namespace nav_test {
namespace {

class BackgroundBuildTest : public NavigationTest {
protected:
    // Loads without touching the mesh (LoadLevel would join at once).
    void Load(float gap, const char* name = "Level") {
        h.AddScene(name, LevelJson(gap));
        ASSERT_TRUE(h.engine.LoadScene(name, LoadSceneMode::Single));
    }
    // Her way across the split floor, through the gap or as near as it goes.
    static std::vector<Vector3> Across() { return Path({-5, 0, 6}, {5, 0, 6}).corners; }
};

TEST_F(BackgroundBuildTest, FramesLeaveTheBuildAloneAndTheFirstQueryWaitsForIt) {
    Load(3);
    EXPECT_TRUE(nav.BuildPending());
    h.RunFrames(3);
    EXPECT_TRUE(nav.BuildPending()) << "nothing asked for the mesh yet";
    EXPECT_FALSE(h.log.Contains("NavMesh built:"));

    auto hit = NavMesh::SamplePosition({3, 1, 3}, 2);
    ASSERT_TRUE(hit) << "the query waited for the mesh";
    EXPECT_NEAR(hit->position.y, 0, 0.1f);
    EXPECT_FALSE(nav.BuildPending());
    EXPECT_EQ(h.log.Count("NavMesh built:"), 1);
    EXPECT_GT(nav.TileCount(), 0);
}

// Enemies and hiding places are built one per frame while the mesh is
// still being made: at the join they are placed and cut in, and from then
// on everything goes as if the mesh had been there from the start.
TEST_F(BackgroundBuildTest, AgentsAndObstaclesAddedDuringTheBuildActAsOnAMeshBuiltAtOnce) {
    struct Run {
        std::vector<Vector3> blocked, freed, walked;
        bool placed = false;
    };
    auto play = [&](bool background) {
        Run r;
        if (background) Load(3);
        else LoadLevel(3);
        NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, {1, 1, 4});  // fills the gap
        NavMeshAgent* a = Agent({-5, 0, -6}, 2);
        h.RunFrames(2);
        EXPECT_EQ(nav.BuildPending(), background) << "frames alone do not join";
        r.placed = a->IsOnNavMesh();
        r.blocked = Across();
        EXPECT_EQ(Path({-5, 0, 6}, {5, 0, 6}).status, NavMeshPathStatus::PathPartial) << "the obstacle cuts the gap";
        ob->SetEnabled(false);
        h.RunFrames(1);
        r.freed = Across();
        EXPECT_TRUE(a->SetDestination({5, 0, -6}));
        for (int i = 0; i < 5; ++i) {
            h.RunFrames(30);
            r.walked.push_back(a->GetTransform()->Position());
        }
        SceneObject::DestroyImmediate(ob->Owner());
        SceneObject::DestroyImmediate(a->Owner());
        return r;
    };
    const Run atOnce = play(false);
    const Run later = play(true);
    EXPECT_TRUE(atOnce.placed);
    EXPECT_TRUE(later.placed) << "the join placed the agent";
    auto same = [](const std::vector<Vector3>& x, const std::vector<Vector3>& y, const char* what) {
        ASSERT_EQ(x.size(), y.size()) << what;
        for (size_t i = 0; i < x.size(); ++i) EXPECT_LT(Vector3::Distance(x[i], y[i]), 1e-4f) << what << " " << i;
    };
    same(atOnce.blocked, later.blocked, "blocked path");
    same(atOnce.freed, later.freed, "freed path");
    same(atOnce.walked, later.walked, "agent's walk");
    EXPECT_GT(atOnce.walked.back().x, atOnce.walked.front().x) << "it walked";
}

// On one core the background build has one thread (the frames keep the
// rest, here nothing): the mesh is the one every core builds by hand.
TEST_F(BackgroundBuildTest, ABuildOnOneCoreMakesTheMeshOfABuildOnAll) {
    LoadLevel(3);
    ASSERT_TRUE(nav.Build());  // by hand, on every core
    const int tiles = nav.TileCount();
    const std::vector<Vector3> all = Across();
    ASSERT_FALSE(all.empty());

    cpu_set_t own, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &own)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    Load(3, "Pinned");
    ASSERT_TRUE(nav.BuildPending());
    const std::vector<Vector3> pinned = Across();
    sched_setaffinity(0, sizeof own, &own);

    EXPECT_EQ(nav.TileCount(), tiles);
    ASSERT_EQ(pinned.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_LT(Vector3::Distance(all[i], pinned[i]), 1e-5f) << i;
}

TEST_F(BackgroundBuildTest, TheLaterOfTwoLoadsWins) {
    Load(3, "Walled");
    Load(0, "Open");  // before the first build was used
    NavMeshPath p = Path({-5, 0, 6}, {5, 0, 6});
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(p.corners.size(), 2u) << "straight across: no wall";
    EXPECT_EQ(h.log.Count("NavMesh built:"), 1) << "the dropped build is not announced";
}

TEST_F(BackgroundBuildTest, ASceneUnloadedDuringTheBuildLeavesNoMeshOfIt) {
    Load(0);
    ASSERT_TRUE(nav.BuildPending());
    ASSERT_TRUE(h.engine.UnloadScene("Level"));
    h.RunFrames(1);
    EXPECT_FALSE(nav.HasNavMesh()) << "its geometry is gone";
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, 1));
}

TEST_F(BackgroundBuildTest, ClearingOrEndingDuringTheBuildIsSafe) {
    Load(0);
    nav.Clear();
    EXPECT_FALSE(nav.BuildPending());
    EXPECT_FALSE(nav.HasNavMesh());
    Load(3, "Again");  // and the fixture ends with this build running
}

}  // namespace
}  // namespace nav_test
