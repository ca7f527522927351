// Physics components built from templates.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

// Follows the values from JSON through LoadTemplate and Instantiate into live components, then
// checks that the copies take part in physics. The fields are given values by name, so renaming
// one in a component breaks templates as well as this test.
TEST_F(PhysicsTest, TemplatesFillColliderFields) {
    h.AddTemplate("Item", R"({"name":"Item","layer":8,"components":[
        {"type":"engine.BoxCollider","center":[0,1,0],"size":[2,2,2],"isTrigger":true},
        {"type":"engine.SphereCollider","radius":1.5},
        {"type":"engine.CapsuleCollider","radius":0.3,"height":1.2,"direction":2},
        {"type":"engine.MeshCollider","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,2],"convex":true},
        {"type":"engine.Rigidbody","useGravity":false}]})");
    h.AddTemplate("Girl", R"({"name":"Girl","components":[
        {"type":"engine.CharacterController","height":1.6,"radius":0.25,"center":[0,0.8,0],
         "stepOffset":0.2,"slopeLimit":50,"skinWidth":0.05}]})");
    SceneObject* item = SceneObject::Instantiate(h.engine.LoadTemplate("Item"));
    SceneObject* girl = SceneObject::Instantiate(h.engine.LoadTemplate("Girl"));
    ASSERT_TRUE(item && girl);

    auto* box = item->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center, (Vector3{0, 1, 0}));
    EXPECT_EQ(box->size, (Vector3{2, 2, 2}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(item->GetComponent<SphereCollider>()->radius, 1.5f);
    auto* cap = item->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap->direction, 2);
    EXPECT_FLOAT_EQ(cap->height, 1.2f);
    auto* mesh = item->GetComponent<MeshCollider>();
    EXPECT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh->convex);
    EXPECT_FALSE(item->GetComponent<Rigidbody>()->useGravity);

    auto* cc = girl->GetComponent<CharacterController>();
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->height, 1.6f);
    EXPECT_FLOAT_EQ(cc->radius, 0.25f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 50.f);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    EXPECT_EQ(cc->center, (Vector3{0, 0.8f, 0}));

    // The copies live in the world; the template does not.
    Step();
    // Four colliders on the item and the girl's controller make 5. The Rigidbody adds no entry of
    // its own, and counting the templates would give more.
    EXPECT_EQ(physics.BodyCount(), 5);
    // The probe reaches down to y = 0.9. The box spans y 0 to 2 and the sphere reaches 1.5, but
    // the capsule ends at 0.3 and the mesh lies flat at y = 0.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.1f, LayerMask::Of(8)).size(), 2u);  // box and sphere
}

TEST_F(PhysicsTest, BadMeshIndicesAreDroppedWithAWarning) {
    SceneObject* o = Make("Broken", {0, 0, 0}, false);
    // Three vertices allow indices 0 to 2, so the second triangle fails on 7 and the third on -1.
    // Only those two are dropped.
    o->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7, -1, 0, 1});
    Physics::SyncTransforms();
    EXPECT_TRUE(h.log.Contains("out of range"));
    // The point (0.2, 0.2) lies within the first triangle, so a hit proves the good part of the
    // mesh is still in use.
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
}

TEST_F(PhysicsTest, ShapesThatAreNotFiniteAreLeftOut) {
    BoxCollider* bad = Box("Bad", {0, 0, 0}, {std::nanf(""), 1, 1});
    Box("Good", {0, 0, 3}, {1, 1, 1});
    Physics::SyncTransforms();
    EXPECT_TRUE(h.log.Contains("not finite"));
    // Only Good is counted: the NaN box is kept out of the world, though its component lives on
    // and can be mended later.
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, 10));
    bad->size = {1, 1, 1};  // mended: it comes back
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace physics_test
