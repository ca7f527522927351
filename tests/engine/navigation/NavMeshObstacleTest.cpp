// Carving obstacles: blocking and freeing a corridor.
#include "NavigationFixture.h"

namespace nav_test {
namespace {

// Every test starts on the split floor with a gap of 3, so the wall along x = 0 is open from z =
// -1.5 to 1.5 and reaches the floor's edge on both sides. Whatever closes the gap therefore leaves
// no way round.
class ObstacleTest : public NavigationTest {
protected:
    ObstacleTest() { LoadLevel(3); }
    // Both ends lie at z = 0, so the straight way runs through the middle of the gap. A closed gap
    // gives PathPartial, not PathInvalid, since both ends still stand on the mesh.
    NavMeshPathStatus Across() { return Path({-5, 0, 0}, {5, 0, 0}).status; }
};

TEST_F(ObstacleTest, ObstacleBlocksAndFreesTheCorridor) {
    ASSERT_EQ(Across(), NavMeshPathStatus::PathComplete);
    // Four units along z cover -2 to 2, half a unit into the wall on either side, so no strip
    // stays open.
    NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, {1, 1, 4});
    h.RunFrames(1);
    EXPECT_TRUE(ob->IsCarved());
    EXPECT_EQ(Across(), NavMeshPathStatus::PathPartial);

    ob->SetEnabled(false);
    h.RunFrames(1);
    EXPECT_FALSE(ob->IsCarved());
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);

    ob->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathPartial);

    // Now it covers only z = -0.25 to 0.25, which leaves 1.25 units of gap on each side.
    ob->size = {1, 1, 0.5f};  // resized: room beside it
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);

    ob->size = {1, 1, 4};
    h.RunFrames(1);
    ASSERT_EQ(Across(), NavMeshPathStatus::PathPartial);
    // At z = 6 the box spans 4 to 8, where the wall stands anyway; only the gap must open again.
    ob->GetTransform()->SetPosition({0, 0.5f, 6});  // moved away
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);

    ob->GetTransform()->SetPosition({0, 0.5f, 0});
    h.RunFrames(1);
    ASSERT_EQ(Across(), NavMeshPathStatus::PathPartial);
    SceneObject::DestroyImmediate(ob->Owner());
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);
}

TEST_F(ObstacleTest, UncarvedOrInactiveObstaclesLeaveTheMeshAlone) {
    NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, {1, 1, 4});
    // Switched off before the first frame, so this obstacle has not been through a frame as a
    // carving one.
    ob->carving = false;
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);
    ob->carving = true;
    ob->Owner()->SetActive(false);
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);
    ob->Owner()->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathPartial);
}

TEST_F(ObstacleTest, BoxesTurnWithTheirObject) {
    // A long thin box across the gap blocks it; turned along the wall it does not.
    NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, {0.3f, 1, 5});
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathPartial);
    // The length of 5 now runs along x and only 0.3 is left along z, so about 1.35 units stay open
    // on each side.
    ob->GetTransform()->SetEulerAngles({0, 90, 0});
    h.RunFrames(1);
    EXPECT_EQ(Across(), NavMeshPathStatus::PathComplete);
    // Turned 45 degrees on open floor: the cut runs along the turned length.
    ob->GetTransform()->SetEulerAngles({0, 45, 0});
    ob->GetTransform()->SetPosition({5, 0.5f, 5});
    h.RunFrames(1);
    // A yaw of 45 degrees turns the box's z axis to (0.71, 0, 0.71); twice that is a point 2 units
    // from the centre, inside the half length of 2.5. The point checked after it is as far off at
    // a right angle, well outside the half width of 0.15. A cut made from the upright bounds of
    // the turned box, about 1.87 each way, would swallow both.
    Vector3 alongBox = Vector3{std::sin(45 * kDeg2Rad), 0, std::cos(45 * kDeg2Rad)} * 2;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3{5, 0, 5} + alongBox, 0.05f)) << "cut along its turned length";
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3{5, 0, 5} + Vector3{alongBox.z, 0, -alongBox.x}, 0.05f))
        << "not across it";
}

}  // namespace
}  // namespace nav_test
