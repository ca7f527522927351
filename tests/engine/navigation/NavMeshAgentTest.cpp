// Agents walking over the mesh.
#include "NavigationFixture.h"

#include "engine/core/Time.h"

namespace nav_test {
namespace {

// Level 0 is loaded in the constructor, so each test starts on a mesh. A test that needs another
// level, or none, unloads the scene "Level" first.
class AgentTest : public NavigationTest {
protected:
    AgentTest() { LoadLevel(0); }
    Vector3 Pos(NavMeshAgent* a) { return a->GetTransform()->Position(); }
};

TEST_F(AgentTest, WalksToItsDestinationAtItsSpeed) {
    NavMeshAgent* a = Agent({-5, 0, 0}, 2);
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    EXPECT_TRUE(a->HasPath());
    EXPECT_FALSE(a->PathPending());
    EXPECT_NEAR(a->RemainingDistance(), 10, 0.1f);
    // 60 frames make one second: at speed 2 the agent goes from -5 to -3 and has 8 of its 10 units
    // left.
    h.RunFrames(60);
    EXPECT_NEAR(Pos(a).x, -3, 0.1f);
    EXPECT_NEAR(a->Velocity().Magnitude(), 2, 0.05f);
    EXPECT_NEAR(a->RemainingDistance(), 8, 0.15f);
    EXPECT_NEAR(a->GetTransform()->EulerAngles().y, 90, 1) << "faces the way it walks";
    h.RunFrames(300);
    EXPECT_LT(Vector3::Distance(Pos(a), {5, 0, 0}), 0.1f);
    EXPECT_EQ(a->Velocity(), Vector3{});
    EXPECT_NEAR(a->RemainingDistance(), 0, 0.1f);
    EXPECT_NEAR(Pos(a).y, 0, 1e-4f) << "keeps its height above the mesh";
}

TEST_F(AgentTest, StopsShortByItsStoppingDistance) {
    NavMeshAgent* a = Agent({-5, 0, 0}, 3);
    a->stoppingDistance = 1.5f;
    a->SetDestination({5, 0, 0});
    // Speed 3 for this long would cover 20 units, so the agent has stopped by itself, at 5 - 1.5 =
    // 3.5.
    h.RunFrames(400);
    EXPECT_NEAR(Pos(a).x, 3.5f, 0.15f);
}

TEST_F(AgentTest, HeldAgentMovesAgainWhenGivenADestination) {
    NavMeshAgent* a = Agent({-5, 0, 0}, 2);
    a->SetDestination({5, 0, 0});
    h.RunFrames(30);
    a->SetStopped(true);
    a->ResetPath();
    EXPECT_FALSE(a->HasPath());
    Vector3 held = Pos(a);
    h.RunFrames(60);
    EXPECT_LT(Vector3::Distance(Pos(a), held), 1e-3f);
    EXPECT_EQ(a->Velocity(), Vector3{});

    ASSERT_TRUE(a->SetDestination({held.x, 0, 5}));
    // The new destination has lifted the stop; nothing here calls SetStopped(false).
    EXPECT_FALSE(a->IsStopped());
    h.RunFrames(60);
    EXPECT_NEAR(Pos(a).z, 2, 0.15f);
    EXPECT_NEAR(Pos(a).x, held.x, 0.05f);
}

// SetStopped alone keeps the path, unlike ResetPath, so the agent walks on once released: 30
// frames at speed 2 are 1 unit.
TEST_F(AgentTest, StoppedAgentResumesItsPath) {
    NavMeshAgent* a = Agent({-5, 0, 0}, 2);
    a->SetDestination({5, 0, 0});
    h.RunFrames(30);
    a->SetStopped(true);
    float x = Pos(a).x;
    h.RunFrames(30);
    EXPECT_NEAR(Pos(a).x, x, 1e-3f);
    EXPECT_TRUE(a->HasPath());
    a->SetStopped(false);
    h.RunFrames(30);
    EXPECT_NEAR(Pos(a).x, x + 1, 0.1f);
}

TEST_F(AgentTest, StandsStillWhileTimeStands) {
    NavMeshAgent* a = Agent({-5, 0, 0}, 2);
    a->SetDestination({5, 0, 0});
    h.RunFrames(10);
    Time::SetTimeScale(0);
    // One frame passes before the position is taken, so the exact comparison below covers only
    // frames at time scale 0.
    h.RunFrames(1);
    Vector3 p = Pos(a);
    h.RunFrames(60);
    EXPECT_EQ(Pos(a), p);
    Time::SetTimeScale(1);
    h.RunFrames(30);
    EXPECT_GT(Pos(a).x, p.x + 0.8f);
}

TEST_F(AgentTest, HeldAgentFollowsItsTransform) {
    // A patrol tween moves the held enemy; later paths start where it stands.
    NavMeshAgent* a = Agent({-5, 0, 0}, 2);
    a->SetStopped(true);
    h.RunFrames(2);
    for (int i = 1; i <= 30; ++i) {
        a->GetTransform()->SetPosition({-5, 0, i * 0.1f});
        h.RunFrames(1);
    }
    EXPECT_NEAR(a->NextPosition().z, 3, 0.05f);
    a->SetDestination({0, 0, 3});
    h.RunFrames(60);
    // One second at speed 2 leads from -5 to -3. z stays at 3 because the path starts where the
    // transform was put; a path from the old spot at z = 0 would slant.
    EXPECT_NEAR(Pos(a).x, -3, 0.1f);
    EXPECT_NEAR(Pos(a).z, 3, 0.05f);
}

TEST_F(AgentTest, AgentsWalkAroundAWall) {
    h.engine.UnloadScene("Level");
    LoadLevel(3);
    NavMeshAgent* a = Agent({-5, 0, 6}, 4);
    ASSERT_TRUE(a->SetDestination({5, 0, 6}));
    for (int i = 0; i < 600; ++i) {
        h.RunFrames(1);
        Vector3 p = Pos(a);
        // The wall runs along x = 0 with an opening around z = 0, so crossing is accepted only
        // where |z| is at most 1.5. Checking every frame catches a shortcut that the final
        // position would hide.
        ASSERT_FALSE(std::fabs(p.x) < 0.2f && std::fabs(p.z) > 1.5f) << "inside the wall at frame " << i;
    }
    EXPECT_LT(Vector3::Distance(Pos(a), {5, 0, 6}), 0.1f);
}

// Without a mesh the destination is refused and logged, and the agent stays exactly where it was
// placed.
TEST_F(AgentTest, NoMeshNoWalk) {
    h.engine.UnloadScene("Level");
    h.RunFrames(1);
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    EXPECT_TRUE(h.log.Contains("no navigation mesh"));
    h.RunFrames(10);
    EXPECT_EQ(Pos(a), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace nav_test
