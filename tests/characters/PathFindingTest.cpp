// Walking a path: corners reached within a frame's step are passed, the pawn
// faces the next one; a failed query walks nothing.
#include "CharactersHarness.h"

#include "characters/PathFinding.h"
#include "characters/PawnSimple.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace orvane::indiegame;

namespace {

class PathFindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* go = engine::SceneObject::Create("Walker");
        pawn = go->AddComponent<PawnSimple>();  // no controller: the facing is what is watched
        finder = go->AddComponent<PathFinding>();
        h.RunFrames(1);
    }
    characters_test::CharactersHarness h;
    PawnSimple* pawn = nullptr;
    PathFinding* finder = nullptr;
};

TEST_F(PathFindingTest, WithoutANavigationMeshThePathFails) {
    finder->PathFind({5, 0, 5});
    EXPECT_TRUE(h.log.Contains("info: PathFind ERROR!"));
    EXPECT_FALSE(finder->pathfinding);
    EXPECT_TRUE(finder->points.empty());
    finder->ResumePath();  // nothing to resume
    EXPECT_FALSE(finder->pathfinding);
}

TEST_F(PathFindingTest, ThePawnFacesEachCornerInTurnAndStopsAfterTheLast) {
    pawn->Move(6);  // 0.1 per frame
    finder->points = {{0, 0, 0.05f}, {3, 0, 0}, {3, 0, 3}};
    finder->pathfinding = true;
    h.RunFrames(1);
    EXPECT_EQ(finder->points.size(), 2u) << "the first corner lies within this frame's step";
    EXPECT_NEAR(pawn->PawnPitch(), 90, 1e-3) << "facing +x towards the second";

    pawn->GetTransform()->SetPosition({3, 0, 0.05f});
    h.RunFrames(1);
    EXPECT_EQ(finder->points.size(), 1u);
    EXPECT_NEAR(pawn->PawnPitch(), 0, 1e-3);

    pawn->GetTransform()->SetPosition({3, 0, 2.95f});
    h.RunFrames(1);
    EXPECT_FALSE(finder->pathfinding);
    EXPECT_FLOAT_EQ(pawn->MoveSpeed(), 0);

    finder->points = {{1, 0, 1}};
    finder->CancelPathFind(false);
    EXPECT_EQ(finder->points.size(), 1u);
    finder->CancelPathFind(true);
    EXPECT_TRUE(finder->points.empty());
}

}  // namespace
