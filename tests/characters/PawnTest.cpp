// The pawn with its own gravity: movement along its own facing, reports of
// accumulated displacement, teleports.
#include "CharactersHarness.h"

#include "characters/Pawn.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

// Checks Pawn first without a controller, where the tests place the transform by hand and so
// choose the exact displacement per frame, and then with one, where walking and gravity move the
// object. The OnMoveDelta reports are collected in deltas throughout.
class PawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* go = engine::SceneObject::Create("Unit");
        pawn = go->AddComponent<Pawn>();
        pawn->OnMoveDelta = [this](engine::Vector3 d) { deltas.push_back(d); };
    }
    characters_test::CharactersHarness h;
    Pawn* pawn = nullptr;
    std::vector<engine::Vector3> deltas;
};

TEST_F(PawnTest, SmallStepsAreReportedOnceTheyAddUpToMoreThanOneUnit) {
    engine::Transform* t = pawn->GetTransform();
    std::vector<size_t> reportsAfterFrame;
    for (int i = 1; i <= 4; ++i) {
        t->SetPosition({0.6f * i, 0, 0});
        h.RunFrames(1);
        reportsAfterFrame.push_back(deltas.size());
    }
    // The distance counts from the last report: 0.6 is too little, 1.2 is reported and becomes the
    // new origin, 1.8 is again only 0.6 away, and 2.4 gives the second report.
    EXPECT_EQ(reportsAfterFrame, (std::vector<size_t>{0, 1, 1, 2}));
    EXPECT_NEAR(deltas[0].x, 1.2f, 1e-4);
    EXPECT_NEAR(deltas[1].x, 1.2f, 1e-4);
}

TEST_F(PawnTest, AJumpOfHundredsOfUnitsIsATeleportAndNotReported) {
    pawn->GetTransform()->SetPosition({600, 0, 0});
    h.RunFrames(1);
    // Half a unit from the new origin is below the reporting threshold, so lastPos stays at 600
    // and shows that the teleport itself had moved it.
    pawn->GetTransform()->SetPosition({600.5f, 0, 0});
    h.RunFrames(1);
    EXPECT_TRUE(deltas.empty());
    EXPECT_EQ(pawn->lastPos, engine::Vector3(600, 0, 0)) << "the teleport moved the report origin";
}

TEST_F(PawnTest, RotationStartsDisabledAndTheFirstMoveResetsThePawn) {
    EXPECT_FALSE(pawn->EnableRotation());
    pawn->SetRotation(90);
    EXPECT_FLOAT_EQ(pawn->PawnPitch(), 0);
    pawn->SetEnableRotation(true);
    pawn->SetRotation(90);
    pawn->Move(2);
    EXPECT_FLOAT_EQ(pawn->PawnPitch(), 0) << "the reset of a frozen pawn zeroes the facing";
    EXPECT_FLOAT_EQ(pawn->gravity, Pawn::kGravity);
    EXPECT_TRUE(pawn->useGravity);
    EXPECT_EQ(pawn->movingDir, engine::Vector3::Forward());
    pawn->Jump(2);
    EXPECT_FLOAT_EQ(pawn->fallSpeed, 3);
    EXPECT_FLOAT_EQ(pawn->gravity, 19.6f);
}

TEST_F(PawnTest, WithAControllerItWalksAlongItsOwnFacingAndFalls) {
    auto* cc = pawn->Owner()->AddComponent<engine::CharacterController>();
    cc->center = {0, 1, 0};
    // Assigned by hand, since the pawn was added in SetUp, before this controller existed.
    pawn->controller = cc;
    pawn->SetEnableRotation(true);
    pawn->Move(2);  // resets: facing 0
    // Must come after Move, whose first call would reset the facing to 0. The walk follows this
    // later turn, so the object moves along +x.
    pawn->SetRotation(90);
    h.Seconds(1);
    engine::Vector3 p = pawn->GetTransform()->Position();
    EXPECT_NEAR(p.x, 2, 0.1) << "world forward turned by the yaw 90";
    EXPECT_LT(p.y, -1) << "no ground: gravity pulls it down";
    EXPECT_FALSE(deltas.empty());
}

}  // namespace
