/*
 * Checks how an item made of several cubes is joined into one mesh and how its bounds are
 * measured. The root stands at x = 10 so that mixing up world and item space shows in the numbers.
 * An inactive child separates the two functions: the combined mesh includes it, the bounds leave
 * it out. Input without anything to join or measure is covered too.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "levelmaker/UtilityMeshes.h"
#include "support/EngineHarness.h"

namespace pellum::levelmaker {
namespace {

using engine::Vector3;

engine::SceneObject* Cube(const char* name, engine::Transform* parent, Vector3 localPos) {
    auto* o = engine::SceneObject::Create(name);
    // Attached without keeping the world position, so localPos counts from the parent.
    if (parent) o->GetTransform()->SetParent(parent, false);
    o->GetTransform()->SetLocalPosition(localPos);
    o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Primitive("Cube");
    o->AddComponent<engine::MeshRenderer>();
    return o;
}

class UtilityMeshesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Cube("Item", nullptr, {10, 0, 0});
        Cube("Near", root->GetTransform(), {2, 0, 0});
        hidden = Cube("Hidden", root->GetTransform(), {0, 0, 6});
        hidden->SetActive(false);
        h.RunFrames(1);
    }
    testing_support::EngineHarness h;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* hidden = nullptr;
};

TEST_F(UtilityMeshesTest, CombineMeshesTakesEveryFilterInItemSpace) {
    auto cube = engine::Mesh::Primitive("Cube");
    auto combined = MeshUtility::CombineMeshes(root, root->GetTransform()->WorldToLocalMatrix());
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->vertices.size(), 3 * cube->vertices.size());
    combined->RecalculateBounds();
    engine::Bounds b = combined->LocalBounds();
    // The root cube spans -0.5 to 0.5 and Near 1.5 to 2.5. Without the matrix, x would run from
    // 9.5 to 12.5.
    EXPECT_NEAR(b.Min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.Max().x, 2.5f, 1e-5f);
    EXPECT_NEAR(b.Max().z, 6.5f, 1e-5f);  // the inactive child counts too

    EXPECT_FALSE(MeshUtility::CombineMeshes(nullptr, engine::Matrix4x4::Identity()));
    auto* bare = engine::SceneObject::Create("Bare");
    EXPECT_FALSE(MeshUtility::CombineMeshes(bare, engine::Matrix4x4::Identity()));
}

TEST_F(UtilityMeshesTest, GetBoundsEnclosesActiveRenderersWithCentreInItemSpace) {
    engine::Bounds b = MeshUtility::GetBounds(root);
    // The active cubes span -0.5 to 2.5 in x, giving centre 1 and size 3; Hidden at z = 6 would
    // shift the z centre.
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.z, 0, 1e-5f);
    EXPECT_NEAR(b.Size().x, 3, 1e-5f);
    EXPECT_NEAR(b.Size().z, 1, 1e-5f);

    auto* empty = engine::SceneObject::Create("Empty");
    // Placed off the origin to show that the empty result is zero and not the object's position.
    empty->GetTransform()->SetPosition({4, 5, 6});
    engine::Bounds none = MeshUtility::GetBounds(empty);
    EXPECT_EQ(none.center, Vector3::Zero());
    EXPECT_EQ(none.Size(), Vector3::Zero());
}

}  // namespace
}  // namespace pellum::levelmaker
