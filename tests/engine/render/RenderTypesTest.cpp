// Render components built from the template form.
#include "engine/render/RenderTypes.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the engine.* type names in the templates below known; it has to run before a
        // template is loaded.
        RegisterRenderTypes();
        // These settings are global, so the fog switched on by one test would otherwise still be
        // there in the next.
        RenderSettings::Reset();
    }
    testing_support::EngineHarness h;
};

TEST_F(RenderTypesTest, TemplateBuildsMeshesMaterialsCamerasLightsAndParticles) {
    // The template covers the value forms a field can take: numbers, flags, enum names, colours
    // and nested materials. The materials field takes a list, as on the box, or a single
    // description, as on Fx.
    h.AddTemplate("Box", R"({"name": "Box", "components": [
        {"type": "engine.MeshFilter", "mesh": "Cube"},
        {"type": "engine.MeshRenderer", "castShadows": false,
         "materials": [{"name": "S03_Box01", "shader": "Transparent/Diffuse", "_Color": [1, 0, 0, 0.5]}]}],
      "children": [
        {"name": "Cam", "components": [{"type": "engine.Camera", "orthographic": true, "orthographicSize": 8,
           "clearFlags": "Depth", "cullingMask": 32, "backgroundColor": [0, 0, 0, 1], "depth": 2}]},
        {"name": "_MainLight", "components": [{"type": "engine.Light", "lightType": "Directional",
           "shadows": "Soft", "shadowStrength": 0.001, "intensity": 0.8}]},
        {"name": "Fx", "components": [{"type": "engine.ParticleSystem", "loop": false, "duration": 2,
           "shape": "Sphere", "emissionRate": 4},
           {"type": "engine.ParticleSystemRenderer", "materials": {"shader": "Particles/Additive"}}]},
        {"name": "Mood", "components": [{"type": "engine.SceneRenderSettings", "fog": true,
           "fogMode": "ExponentialSquared", "fogDensity": 0.025}]}]})");
    SceneObject* box = SceneObject::Instantiate(h.engine.LoadTemplate("Box"));
    ASSERT_TRUE(box);
    // A field that cannot be read shows up in the log, so an empty log means the whole template
    // was understood. The message after << is evaluated on failure alone, so Lines()[0] is not
    // touched when the log is empty.
    ASSERT_TRUE(h.log.Lines().empty()) << h.log.Lines()[0];
    auto* mf = box->GetComponent<MeshFilter>();
    // Asserted because the next line reads through both pointers.
    ASSERT_TRUE(mf && mf->mesh);
    EXPECT_EQ(mf->mesh->name, "Cube");
    auto* mr = box->GetComponent<MeshRenderer>();
    ASSERT_EQ(mr->sharedMaterials.size(), 1u);
    EXPECT_EQ(mr->SharedMaterial()->name, "S03_Box01");
    EXPECT_EQ(mr->SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(mr->castShadows);

    auto* cam = box->GetTransform()->Find("Cam")->Owner()->GetComponent<Camera>();
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // The mask is taken as plain bits: 32 has bit 5 set and no other.
    EXPECT_EQ(cam->cullingMask, 32);
    auto* light = box->GetTransform()->Find("_MainLight")->Owner()->GetComponent<Light>();
    EXPECT_EQ(light->lightType, LightType::Directional);
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(light->shadowStrength, 0.001f);
    auto* fx = box->GetTransform()->Find("Fx")->Owner();
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->shape, ParticleShape::Sphere);
    EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->loop);
    EXPECT_EQ(fx->GetComponent<ParticleSystemRenderer>()->SharedMaterial()->GetShader()->Name(), "Particles/Additive");
    // The component sits on a child, yet its fog values end up in the global settings once the
    // template is instantiated.
    EXPECT_TRUE(RenderSettings::Get().fog);
    EXPECT_EQ(RenderSettings::Get().fogMode, FogMode::ExponentialSquared);
}

// Instantiating copies the reference to a material, not the material itself, so both lamps point
// to the same one. GetMaterial then gives lamp a its own copy, and clearing the tint there must
// leave lamp b with the colour from the template.
TEST_F(RenderTypesTest, CopiesOfATemplateShareItsMaterialsUntilOneTakesItsOwn) {
    h.AddTemplate("Lamp", R"({"name": "Lamp", "components": [{"type": "engine.MeshFilter", "mesh": "Sphere"},
        {"type": "engine.MeshRenderer", "materials": {"shader": "Custom/Glow", "_TintColor": [1, 1, 0.5, 1]}}]})");
    SceneObject* src = h.engine.LoadTemplate("Lamp");
    auto* a = SceneObject::Instantiate(src)->GetComponent<MeshRenderer>();
    auto* b = SceneObject::Instantiate(src)->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    a->GetMaterial()->SetColor("_TintColor", Color::Clear());
    EXPECT_EQ(b->SharedMaterial()->GetColor("_TintColor"), Color(1, 1, 0.5f, 1));
}

// A bad value costs just its own field: the object and both components are still built. The
// unknown mesh leaves a null pointer and a log line, and the unknown light type leaves the
// default, Point.
TEST_F(RenderTypesTest, BadFieldValuesAreLoggedAndLeaveDefaults) {
    h.AddTemplate("Odd", R"({"name": "Odd", "components": [{"type": "engine.MeshFilter", "mesh": "Models/None"},
        {"type": "engine.Light", "lightType": "Laser"}]})");
    SceneObject* o = SceneObject::Instantiate(h.engine.LoadTemplate("Odd"));
    EXPECT_EQ(o->GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_EQ(o->GetComponent<Light>()->lightType, LightType::Point);
    EXPECT_TRUE(h.log.Contains("Models/None"));
}

TEST_F(RenderTypesTest, SkinnedMeshFollowsBlendShapesAndBones) {
    auto mesh = std::make_shared<Mesh>();
    std::string err;
    // The first two vertices hang on bone 0 and the third on bone 1, each with full weight. Both
    // bind poses are the identity, so a bone's own transform is what moves its vertices.
    ASSERT_TRUE(Mesh::ParseMeshJson(R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0, 2, 1],
        "boneWeights": [[0,1], [0,1], [1,1]],
        "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]],
        "blendShapes": [{"name": "Blink", "vertices": [0,0,0, 0,0,0, 0,-1,0]}]})", *mesh, err)) << err;
    auto* root = SceneObject::Create("Wall");
    auto* smr = root->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    // Weights run to 100, so 50 applies half of the offset of -1 and takes the third vertex from y
    // = 1 to 0.5.
    smr->SetBlendShapeWeight(0, 50);
    // No bones are assigned yet, so this shows the blend shape alone.
    EXPECT_FLOAT_EQ(smr->DrawMesh()->vertices[2].y, 0.5f);
    // DrawMesh must work on its own data, since other renderers may use the same mesh.
    EXPECT_EQ(mesh->vertices[2].y, 1.f) << "the shared mesh is untouched";
    auto* bone0 = SceneObject::Create("B0");
    auto* bone1 = SceneObject::Create("B1");
    bone1->GetTransform()->SetPosition({0, 0, 3});
    // The order matters: a bone number in the weights is an index into this list.
    smr->bones = {bone0->GetTransform(), bone1->GetTransform()};
    auto skinned = smr->DrawMesh();
    // Bone 1 stands at z = 3 and carries the third vertex with it; the second follows bone 0,
    // which stayed at the origin.
    EXPECT_FLOAT_EQ(skinned->vertices[2].z, 3.f);
    EXPECT_FLOAT_EQ(skinned->vertices[1].z, 0.f);
    Bounds b = smr->GetBounds();
    // The shared mesh is flat at z = 0, so a maximum of 3 shows that the bounds come from the
    // posed vertices. Bounds of the unposed mesh would miss the part moved by the bone.
    EXPECT_NEAR(b.Max().z, 3.f, 1e-4f);
}

}  // namespace
