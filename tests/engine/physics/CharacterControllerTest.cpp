// Character controller sweeps: sliding, steps, ground, no tunnelling.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

// Puts a capsule 2 high and 0.5 in radius on a wide floor whose surface is y = 0. Its centre is 1
// above the object, so the object's position is the capsule's lowest point and Pos().y reads as
// height above the floor. The constructor lets it settle, so tests begin grounded.
class ControllerTest : public PhysicsTest {
protected:
    ControllerTest() {
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, false, false);
        SceneObject* girl = Make("Girl", {0, 0, 0}, false);
        cc = girl->AddComponent<CharacterController>();
        cc->height = 2;
        cc->radius = 0.5f;
        cc->center = {0, 1, 0};
        Settle();
    }
    // Lets the controller land on the floor.
    void Settle() {
        // No speed of its own is needed: SimpleMove adds the fall by itself.
        for (int i = 0; i < 10; ++i) Walk({});
    }
    // One frame of SimpleMove at `speed`.
    void Walk(Vector3 speed) {
        cc->SimpleMove(speed);
        h.RunFrames(1);
    }
    Vector3 Pos() const { return cc->GetTransform()->Position(); }

    CharacterController* cc = nullptr;
};

TEST_F(ControllerTest, StandsOnTheFloorWithinItsSkin) {
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_GE(Pos().y, 0.f);
    // The controller rests up to a skin's width above the floor, not exactly on it.
    EXPECT_LT(Pos().y, cc->skinWidth + 0.01f);
}

TEST_F(ControllerTest, SlidesAlongAWallAndStopsAtABox) {
    Box("Wall", {2, 1, 5}, {0.2f, 2, 20}, false, false);   // x from 1.9 to 2.1
    Box("Crate", {0, 1, 8}, {6, 2, 2}, false, false);      // z from 7 to 9
    float maxX = -1;
    int sides = 0;
    // 300 frames are 5 seconds at 60 a second. At 4 units/s on the diagonal that is about 14 units
    // along z, over twice the way to the crate, so the end position is where it was stopped.
    for (int i = 0; i < 300; ++i) {
        Walk(Vector3{1, 0, 1}.Normalized() * 4);
        maxX = std::max(maxX, Pos().x);
        sides += (cc->GetCollisionFlags() & kCollisionSides) ? 1 : 0;
    }
    // The wall's near face is at 1.9, so with a radius of 0.5 the centre may come to 1.4. The
    // check after it bounds the distance from the other side: it must stay close to the wall, not
    // be thrown back.
    EXPECT_LE(maxX, 1.9f - 0.5f + 1e-3f) << "never into the wall";
    EXPECT_GT(Pos().x, 1.9f - 0.5f - cc->skinWidth - 0.02f) << "kept sliding along it";
    EXPECT_LE(Pos().z, 7 - 0.5f + 1e-3f) << "stopped at the crate";
    EXPECT_GT(Pos().z, 7 - 0.5f - cc->skinWidth - 0.02f);
    EXPECT_GT(sides, 0);
    EXPECT_TRUE(cc->IsGrounded());
    // Pressed into the corner it stays put.
    Vector3 before = Pos();
    for (int i = 0; i < 30; ++i) Walk({3, 0, 3});
    // With both ways shut, sliding along one surface must not push it into the other or make it
    // jitter.
    EXPECT_LT(Vector3::Distance(before, Pos()), 0.01f);
}

// At 10 units/s (a sixth of a unit per frame) the controller never passes
// a wall, whatever its shape or angle.
TEST_F(ControllerTest, NeverTunnelsThroughAWall) {
    struct Case {
        const char* name;
        float thickness;
        float yaw;
        bool mesh;
    };
    // Each wall is thinner than or about as thick as the sixth of a unit covered per frame, so
    // testing only the end of a move could miss it. The quads have no thickness at all.
    const Case cases[] = {
        {"thin box", 0.02f, 0, false},
        {"thin box at an angle", 0.02f, 30, false},
        {"box", 0.2f, 0, false},
        {"single-sided quad", 0, 0, true},
        {"quad at an angle", 0, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* wall = Make("Wall", {0, 0, 3}, false);
        wall->GetTransform()->SetEulerAngles({0, c.yaw, 0});
        if (c.mesh) {
            wall->AddComponent<MeshCollider>()->SetMesh({{-25, 0, 0}, {25, 0, 0}, {25, 3, 0}, {-25, 3, 0}}, {0, 1, 2, 0, 2, 3});
        } else {
            auto* b = wall->AddComponent<BoxCollider>();
            // 25 units to each side is more than the 20 that 120 frames at this speed can cover,
            // so sliding along a turned wall does not lead round its end.
            b->size = {50, 3, c.thickness};
            b->center = {0, 1.5f, 0};
        }
        cc->GetTransform()->SetPosition({0, 0, 0});
        // The controller was moved by hand; physics must learn of it before the next sweep.
        Physics::SyncTransforms();
        for (int i = 0; i < 120; ++i) {
            Walk({0, 0, 10});
            // The wall's plane through (0, 0, 3) turned by yaw: never beyond it.
            Vector3 n = wall->GetTransform()->Forward();
            // Negative means the side it started on: unturned, the start gives 0 - 3 = -3. The
            // wall's forward is level, so height plays no part.
            float side = Vector3::Dot(cc->WorldCenter() - Vector3{0, 1, 3}, n);
            ASSERT_LT(side, 0.f) << "frame " << i;
        }
        // Removed and stepped once per case, so the next wall stands alone.
        SceneObject::DestroyImmediate(wall);
        Step(1);
    }
}

TEST_F(ControllerTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    // The round bottom of the capsule rides over a little more than the offset.
    for (Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        // The step runs from z = 2 to 10 and its top is at c.height.
        BoxCollider* step = Box("Step", {0, c.height / 2, 6}, {10, c.height, 8}, false, false);
        cc->GetTransform()->SetPosition({0, 0.01f, 0});
        Physics::SyncTransforms();
        Settle();
        // 90 frames at 4 units/s are 6 units, enough to be well up on the step but not over its
        // far end.
        for (int i = 0; i < 90; ++i) Walk({0, 0, 4});
        if (c.climbs) {
            EXPECT_GT(Pos().z, 3.f);
            EXPECT_NEAR(Pos().y, c.height, cc->skinWidth + 0.02f);
        } else {
            // Stopped at the step's face, the centre stays at 2 - 0.5 = 1.5.
            EXPECT_LT(Pos().z, 2 - 0.5f + 1e-3f);
            EXPECT_LT(Pos().y, 0.1f);
        }
        EXPECT_TRUE(cc->IsGrounded());
        SceneObject::DestroyImmediate(step->Owner());
        Step(1);
    }
}

TEST_F(ControllerTest, MoveReportsWhereItHit) {
    Box("Ceiling", {0, 3, 0}, {10, 0.2f, 10}, false, false);
    Box("Wall", {0, 1, 2}, {10, 2, 0.2f}, false, false);
    // Move applies just the given way, without gravity. The capsule's top goes from about 2 to
    // 2.5, below the ceiling's underside at 2.9, so nothing is hit.
    EXPECT_EQ(cc->Move({0, 0.5f, 0}), kCollisionNone);
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_EQ(cc->Move({0, 1, 0}), kCollisionAbove);
    // The centre plus half the height is the capsule's top.
    EXPECT_LT(cc->WorldCenter().y + 1, 2.9f);
    EXPECT_EQ(cc->Move({0, -3, 0}), kCollisionBelow);
    EXPECT_TRUE(cc->IsGrounded());
    // Masked because the floor may be reported in the same move.
    EXPECT_EQ(cc->Move({0, 0, 3}) & kCollisionSides, kCollisionSides);
    EXPECT_LT(Pos().z, 1.9f - 0.5f + 1e-3f);
}

TEST_F(ControllerTest, FallsUnderGravityAndLands) {
    cc->GetTransform()->SetPosition({0, 5, 0});
    Physics::SyncTransforms();
    Walk({});
    EXPECT_FALSE(cc->IsGrounded());
    // The count bounds the wait, so a controller that never lands fails the check below instead of
    // looping on.
    for (int i = 0; i < 120 && !cc->IsGrounded(); ++i) Walk({});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_LT(Pos().y, cc->skinWidth + 0.01f);
    EXPECT_GE(Pos().y, 0.f);
}

TEST_F(ControllerTest, PassesThroughTriggersAndItsOwnColliders) {
    Box("Zone", {0, 1, 3}, {10, 2, 1}, true, false);
    // Colliders on the controller's object and its children move with it.
    cc->Owner()->AddComponent<BoxCollider>()->size = {3, 3, 3};
    // This child box spans z = 0.5 to 1.5, right in front of the capsule; taken for an obstacle,
    // it would stop the first step.
    SceneObject* body = Make("Body", {0, 1, 1}, false);
    body->GetTransform()->SetParent(cc->GetTransform());
    body->AddComponent<BoxCollider>()->size = {1, 1, 1};
    for (int i = 0; i < 60; ++i) Walk({0, 0, 6});
    // 60 frames at 6 units/s make 6 units, so passing 5.5 leaves room for hardly any hold-up on
    // the way.
    EXPECT_GT(Pos().z, 5.5f);
}

TEST_F(ControllerTest, IsPushedOutOfAWallThatMovedIntoIt) {
    BoxCollider* wall = Box("Wall", {0, 1, 3}, {10, 2, 1}, false, false);
    wall->GetTransform()->SetPosition({0, 1, 0.8f});  // its near face now 0.2 into the capsule
    // No speed is given, so any change in z comes from the push itself. With the near face at 0.3
    // the centre must go back to -0.2.
    Walk({});
    EXPECT_LT(Pos().z, 0.3f - 0.5f + 1e-3f);
}

TEST_F(ControllerTest, StaysStillAndGroundedWhileTimeStands) {
    Time::SetTimeScale(0);
    // One frame at the new time scale before the position is noted, because the comparison below
    // is exact.
    Walk({});
    Vector3 before = Pos();
    for (int i = 0; i < 10; ++i) Walk({0, 0, 5});
    EXPECT_EQ(Pos(), before);
    EXPECT_TRUE(cc->IsGrounded());
}

}  // namespace
}  // namespace physics_test
