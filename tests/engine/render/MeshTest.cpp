/*
 * Checks mesh data from its sources: built-in primitives, .obj text, mesh JSON and Mesh::Combine.
 * The parsers fill a Mesh passed by the caller and return false with a reason in err when the text
 * is bad. Many checks rest on one convention, clockwise front faces in left-handed space, which
 * the primitives, the computed .obj normals and the combined meshes must all keep.
 */
#include "engine/render/Mesh.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;

namespace {

// The size is the full extent of the local bounds, not half of it. A flat shape has 0 on its thin
// axis, as the Plane has in y.
struct PrimitiveCase {
    const char* name;
    Vector3 size;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsSizeAndFacesOutwardClockwise) {
    auto m = Mesh::Find(GetParam().name);
    ASSERT_TRUE(m);
    Vector3 s = m->LocalBounds().Size();
    EXPECT_NEAR(s.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(s.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(s.z, GetParam().size.z, 1e-3f);
    // Normals and uvs run parallel to the vertices; the loop below reads normals by vertex index
    // and relies on it.
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    // Without this an empty mesh would pass, because the loop below would have nothing to check.
    ASSERT_GT(m->TriangleCount(), 0u);
    // Clockwise seen from the front in left-handed space: the cross product
    // of the first two edges points along the surface normal.
    for (const auto& tris : m->submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Vector3 a = m->vertices[tris[i]], b = m->vertices[tris[i + 1]], c = m->vertices[tris[i + 2]];
            Vector3 geo = Vector3::Cross(b - a, c - a);
            // The three corner normals are added up because on round shapes no single one matches
            // the face. The test allows 0, so a triangle without area, whose cross product is
            // zero, does not fail.
            Vector3 n = m->normals[tris[i]] + m->normals[tris[i + 1]] + m->normals[tris[i + 2]];
            ASSERT_GE(Vector3::Dot(geo, n), 0) << GetParam().name << " triangle " << i / 3;
        }
}

// The last argument names each case after its primitive. GoogleTest accepts letters, digits and
// underscores there, so a mesh path with a slash would not do as a name.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{"Cube", {1, 1, 1}}, PrimitiveCase{"Sphere", {1, 1, 1}},
                                           PrimitiveCase{"Capsule", {1, 2, 1}}, PrimitiveCase{"Cylinder", {1, 2, 1}},
                                           PrimitiveCase{"Plane", {10, 0, 10}}, PrimitiveCase{"Quad", {1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, QuadFacesACameraLookingAlongForward) {
    auto q = Mesh::Find("Quad");
    // A camera looking along +z sees faces whose normal points back at it, along -z.
    EXPECT_EQ(q->normals[0], Vector3(0, 0, -1));
}

TEST(MeshTest, ObjFilesFanPolygonsAndShareCorners) {
    Mesh m;
    std::string err;
    // Indices in .obj count from 1, and negative ones count back from the latest vertex: with four
    // vertices -4 is the first and -1 the last. So the second face names corners 1, 3 and 4. Each
    // usemtl starts a submesh.
    const char* obj = "# a square\nv 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\nvt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\n"
                      "usemtl a\nf 1/1 2/2 3/3 4/4\nusemtl b\nf -4/-4 -2/-2 -1/-1\n";
    ASSERT_TRUE(Mesh::ParseObj(obj, m, err)) << err;
    // Both faces use the same position and uv pairs, so they share four vertices instead of adding
    // three more.
    EXPECT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.SubMeshCount(), 2);
    // A polygon is cut into a fan around its first corner: 0 1 2 3 becomes 0 1 2 and 0 2 3.
    EXPECT_EQ(m.submeshes[0], (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.submeshes[1], (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(m.uv[2], Vector2(1, 1));
    // Normals were computed: the square faces -z (clockwise from the front).
    EXPECT_NEAR(m.normals[0].z, -1, 1e-4f);
}

TEST(MeshTest, DamagedMeshFilesAreRefusedWithAReason) {
    // In order: a vertex short of a coordinate, a face naming vertices that do not exist, a face
    // with two corners, a uv index that is no number, and an empty file.
    const char* bad[] = {"v 0 0\n", "v 0 0 0\nf 1 2 3\n", "f 1 1\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", ""};
    for (const char* text : bad) {
        Mesh m;
        std::string err;
        EXPECT_FALSE(Mesh::ParseObj(text, m, err)) << text;
        EXPECT_FALSE(err.empty());
    }
    Mesh j;
    std::string err;
    EXPECT_FALSE(Mesh::ParseMeshJson("{\"vertices\": [0, 0]}", j, err));
    EXPECT_FALSE(Mesh::ParseMeshJson("[", j, err));
    // Bone 3 is named but the file has no bindposes, so there is no matrix to skin with.
    EXPECT_FALSE(Mesh::ParseMeshJson(R"({"vertices":[0,0,0],"triangles":[0,0,0],"boneWeights":[[3,1]]})", j, err));
    EXPECT_NE(err.find("bind pose"), std::string::npos);
}

// Numbers in .obj files read as the standard library's streams read them
// (files written by any exporter keep their meaning): a table of a vertex's
// x coordinate as written, and what it reads as (nothing: the file is bad).
TEST(MeshTest, ObjNumbersReadAsAStreamReadsThem) {
    // Too small and too large differ: 1e-50 underflows to 0 and is accepted, while 1e40 does not
    // fit a float and makes the file bad.
    struct Case {
        const char* x;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5f},        {"+1.5", 1.5f},     {"-.5e2", -50.f},   {"00012.5", 12.5f}, {"5.", 5.f},
        {"1E3", 1000.f},      {"1e-50", 0.f},     {"\t2\r", 2.f},     {"1e", std::nullopt},
        {"1e+", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"e5", std::nullopt},
        {"1e40", std::nullopt}, {"-1e40", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        Mesh m;
        std::string err;
        const std::string obj = std::string("v ") + c.x + " 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n";
        const bool ok = Mesh::ParseObj(obj, m, err);
        ASSERT_EQ(ok, c.value.has_value()) << c.x << ": " << err;
        if (ok) EXPECT_EQ(m.vertices[0].x, *c.value) << c.x;
        else EXPECT_EQ(err, "bad vertex on line 1") << c.x;
    }
    // A number ends where its grammar does: the rest is the next number.
    Mesh m;
    std::string err;
    ASSERT_TRUE(Mesh::ParseObj("v 1.5.25 7\nv 0 1 0\nv 1 1 0\nf 1 2 3\n", m, err)) << err;
    // 1.5 ends at the second point, .25 follows as y, and 7 becomes z.
    EXPECT_EQ(m.vertices[0], Vector3(1.5f, 0.25f, 7));
    EXPECT_FALSE(Mesh::ParseObj("v 0x1p3 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n", m, err)) << "0, then x1p3";
}

TEST(MeshTest, IndicesNoVertexHasAreDroppedNotWrappedAround) {
    // 4294967297 is 2^32 + 1: cut to 32 bits it would name vertex 1.
    Mesh obj;
    std::string err;
    // In .obj one such index refuses the whole file, whereas the JSON form below drops the
    // triangle and keeps the rest.
    EXPECT_FALSE(Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 3 4294967297\n", obj, err));
    EXPECT_NE(err.find("bad face on line 4"), std::string::npos) << err;
    Mesh j;
    ASSERT_TRUE(Mesh::ParseMeshJson(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "submeshes": [[0, 2, 4294967297, 0, 2, 1]]})",
                                    j, err))
        << err;
    // Cut to 32 bits the large index would be 1 and the first triangle would look valid, leaving
    // six indices here instead of three.
    EXPECT_EQ(j.submeshes[0], (std::vector<uint32_t>{0, 2, 1}));
    // A bone number beyond any int names no bone: the file is refused.
    for (const char* bone : {"1e30", "-1e30", "4294967296"}) {
        Mesh b;
        // Cleared on every pass, or the message of the previous bone could satisfy the check
        // below.
        err.clear();
        EXPECT_FALSE(Mesh::ParseMeshJson(std::string(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0, 2, 1],
            "boneWeights": [[)") + bone + R"(, 1], [0, 1], [0, 1]], "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]]})",
                                         b, err))
            << bone;
        EXPECT_EQ(err, "a bone weight names a bone without a bind pose") << bone;
    }
}

TEST(MeshTest, MeshJsonCarriesBlendShapesAndBones) {
    Mesh m;
    std::string err;
    // Each vertex has its own list of bone and weight pairs: [0,0.5, 1,0.5] is half bone 0 and
    // half bone 1. The blend shape stores offsets from the base vertices, so Blink moves the third
    // vertex down by 1.
    ASSERT_TRUE(Mesh::ParseMeshJson(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0, 2, 1],
        "boneWeights": [[0,1], [0,0.5, 1,0.5], [1,1]],
        "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]],
        "blendShapes": [{"name": "Blink", "vertices": [0,0,0, 0,0,0, 0,-1,0]}]})", m, err)) << err;
    EXPECT_EQ(m.BlendShapeCount(), 1);
    EXPECT_EQ(m.BlendShapeIndex("Blink"), 0);
    EXPECT_EQ(m.BlendShapeIndex("Smile"), -1);
    EXPECT_FLOAT_EQ(m.boneWeights[1].weight[1], 0.5f);
    EXPECT_EQ(m.bindposes.size(), 2u);
}

TEST(MeshTest, CombineTransformsPartsAndKeepsWindingUnderMirrors) {
    auto cube = Mesh::Find("Cube");
    // Mirroring in x turns the triangles inside out unless Combine swaps their winding; the loop
    // below would catch that.
    auto combined = Mesh::Combine({{cube, Matrix4x4::Translate({5, 0, 0})},
                                   {cube, Matrix4x4::Scale({-1, 1, 1})}});
    EXPECT_EQ(combined->vertices.size(), cube->vertices.size() * 2);
    EXPECT_EQ(combined->SubMeshCount(), 1);
    // The cube reaches 0.5 from its centre: the moved part ends at 5 + 0.5, and the mirrored one
    // starts at -0.5.
    EXPECT_NEAR(combined->LocalBounds().Max().x, 5.5f, 1e-4f);
    EXPECT_NEAR(combined->LocalBounds().Min().x, -0.5f, 1e-4f);
    const auto& t = combined->submeshes[0];
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = combined->vertices[t[i]], b = combined->vertices[t[i + 1]], c = combined->vertices[t[i + 2]];
        ASSERT_GE(Vector3::Dot(Vector3::Cross(b - a, c - a), combined->normals[t[i]]), 0) << "triangle " << i / 3;
    }
    // With false each part keeps a submesh of its own; the default above merges them into one.
    auto separate = Mesh::Combine({{cube, Matrix4x4::Identity()}, {cube, Matrix4x4::Identity()}}, false);
    EXPECT_EQ(separate->SubMeshCount(), 2);
}

TEST(MeshTest, UnknownMeshNamesLogAndReadAsNothing) {
    testing_support::EngineHarness h;
    EXPECT_EQ(Mesh::Find("Models/Nowhere"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Mesh \"Models/Nowhere\""));
    EXPECT_EQ(Mesh::Primitive("Models/Nowhere"), nullptr);
}

}  // namespace
