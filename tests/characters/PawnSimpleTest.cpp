// The girl's pawn on the capsule controller: facing, moving, stopping.
#include "CharactersHarness.h"

#include "characters/PawnSimple.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// Checks a PawnSimple that stands on a real floor collider with a capsule controller. The fixture
// builds the floor, turns the object before the pawn is added, and collects the OnMoveDelta
// reports in deltas. The tests then turn, move and stop the pawn and compare its stored facing,
// its transform and the reports.
class PawnSimpleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
        engine::SceneObject* go = engine::SceneObject::Create("Unit");
        go->GetTransform()->SetPosition({0, 0.1f, 0});
        // Set before the pawn is added, because the pawn takes its first facing from the object's
        // yaw when it is created.
        go->GetTransform()->SetEulerAngles({0, 30, 0});
        auto* cc = go->AddComponent<engine::CharacterController>();
        // Half the height, so the capsule's bottom is at the object's origin, 0.1 above the
        // floor's top at y = 0.
        cc->center = {0, 0.8f, 0};
        cc->height = 1.6f;
        pawn = go->AddComponent<PawnSimple>();
        pawn->OnMoveDelta = [this](engine::Vector3 d) { deltas.push_back(d); };
    }
    characters_test::CharactersHarness h;
    PawnSimple* pawn = nullptr;
    std::vector<engine::Vector3> deltas;
};

TEST_F(PawnSimpleTest, CreationTakesTheObjectsYawAndAllowsTurning) {
    EXPECT_NEAR(pawn->PawnPitch(), 30, 1e-3);
    EXPECT_TRUE(pawn->EnableRotation());
    EXPECT_NE(pawn->controller.Get(), nullptr);
}

TEST_F(PawnSimpleTest, FacingsWrapIntoOneTurnAndYawTheObjectAtOnce) {
    struct Case {
        float pitch, stored;
    } cases[] = {{-90, 270}, {450, 90}, {360, 0}, {-720, 0}, {179.5f, 179.5f}};
    for (const Case& c : cases) {
        pawn->SetRotation(c.pitch);
        EXPECT_NEAR(pawn->PawnPitch(), c.stored, 1e-3) << c.pitch;
        engine::Vector3 e = pawn->GetTransform()->EulerAngles();
        // Euler angles may come back negative; adding a turn before the modulo maps -90 to 270, so
        // both forms compare equal.
        EXPECT_NEAR(std::fmod(e.y + 360.f, 360.f), c.stored, 1e-2) << c.pitch;
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
    }
    // Relative to the last case of the loop: 179.5 - 10 = 169.5.
    pawn->AddRotation(-10);
    EXPECT_NEAR(pawn->PawnPitch(), 169.5f, 1e-3);
}

TEST_F(PawnSimpleTest, TurningIsIgnoredWhileRotationIsDisabled) {
    pawn->SetEnableRotation(false);
    pawn->SetRotation(-90);
    pawn->SetRotation(engine::Quaternion::Euler(0, 200, 0));
    EXPECT_NEAR(pawn->PawnPitch(), 30, 1e-3);
    EXPECT_NEAR(pawn->GetTransform()->EulerAngles().y, 30, 1e-3);
}

TEST_F(PawnSimpleTest, MovesAlongTheFacingOfTheMoveCallUntilStopped) {
    pawn->SetRotation(90);  // +x
    pawn->Move(3);
    pawn->SetRotation(0);   // turning later does not change the direction
    h.Seconds(1);
    engine::Vector3 p = pawn->GetTransform()->Position();
    EXPECT_NEAR(p.x, 3, 0.1);
    EXPECT_NEAR(p.z, 0, 1e-3);
    ASSERT_FALSE(deltas.empty());

    pawn->Stop();
    pawn->Move();  // keeps speed 0
    // Drops the reports of the walk, so that whatever is in the list afterwards was sent after the
    // stop.
    deltas.clear();
    h.RunFrames(10);
    EXPECT_NEAR(pawn->GetTransform()->Position().x, p.x, 1e-3);
    EXPECT_TRUE(deltas.empty()) << "no displacement, no report";
    EXPECT_TRUE(pawn->IsGrounded());
}

}  // namespace
