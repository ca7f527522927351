/*
 * Pins down how a material answers for its values: a property reads its default until it is set,
 * set values outlive a shader change, and texture offsets and scales end up packed in the
 * uniforms. The JSON form is read, written back and fed with bad input, and the last test follows
 * one material through two renderers. Tests that read the log or make scene objects build an
 * EngineHarness first; the plain ones work on a bare Material.
 */
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MaterialTest, PropertiesComeFromTheShaderUntilSet) {
    auto m = Material::Create("Custom/Fresnel");
    EXPECT_TRUE(m->HasProperty("_Fresnel_Mul"));
    EXPECT_TRUE(m->HasProperty("_Alpha_Slider"));
    // The shader decides what counts as declared: _Line belongs to another shader, so it is absent
    // here.
    EXPECT_FALSE(m->HasProperty("_Line"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Fresnel_Mul"), 1.f);
    m->SetFloat("_Fresnel_Mul", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Fresnel_Mul"), 0.25f);
    // Undeclared properties still keep what was set, as materials carry any value.
    m->SetFloat("_Unknown", 3.f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 3.f);
    // Nothing has set _Color yet, so white is its starting value.
    EXPECT_EQ(m->GetColor("_Color"), Color::White());
    m->SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 0.5f));
}

TEST(MaterialTest, ShaderChangeKeepsValuesAndQueueFollowsShaderUnlessSet) {
    auto m = Material::Create("Custom/Transparent/Cutout/Diffuse");
    EXPECT_EQ(m->RenderQueue(), kQueueAlphaTest);
    m->SetColor("_Color", Color::Green());
    // No queue was set by hand, so it moves with the shader from kQueueAlphaTest to
    // kQueueGeometry, while the green set under the old shader stays.
    m->SetShader(Shader::Find("Diffuse"));
    EXPECT_EQ(m->GetShader()->Name(), "Diffuse");
    EXPECT_EQ(m->GetColor("_Color"), Color::Green());
    EXPECT_EQ(m->RenderQueue(), kQueueGeometry);
    m->SetRenderQueue(3020);
    EXPECT_EQ(m->RenderQueue(), 3020);
    // A null shader is ignored, so a material is not left without one.
    m->SetShader(nullptr);
    EXPECT_EQ(m->GetShader()->Name(), "Diffuse");
}

TEST(MaterialTest, TextureOffsetAndScaleAreKeptPerProperty) {
    auto m = Material::Create("Custom/Water");
    m->SetTextureOffset("_MainTex", {0.1f, 0.2f});
    m->SetTextureScale("_BumpMap0", {2, 3});
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.1f, 0.2f));
    // Setting the offset leaves the scale at its default of 1, 1.
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(1, 1));
    EXPECT_EQ(m->GetTextureScale("_BumpMap0"), Vector2(2, 3));
    const MaterialUniforms& u = m->Uniforms();
    // Scale goes in x and y, offset in z and w. Slot 0 belongs to _MainTex and slot 3 to
    // _BumpMap0.
    EXPECT_EQ(u.textureST[0], Vector4(1, 1, 0.1f, 0.2f));
    EXPECT_EQ(u.textureST[3], Vector4(2, 3, 0, 0));
    // Uniforms follow later changes.
    m->SetMainTextureOffset({0.5f, 0});
    EXPECT_FLOAT_EQ(m->Uniforms().textureST[0].z, 0.5f);
}

TEST(MaterialTest, DescriptionFormReadsEveryKindOfValue) {
    testing_support::EngineHarness h;
    auto json = testing_support::MustParse(R"({"name": "S03_Box01_Line", "shader": "Custom/LineOnly",
        "renderQueue": 3020, "_Line": 0.5, "_LineColor": [1, 0.5, 0], "_MainTex_ST": [2, 2, 0.25, 0]})");
    auto m = Material::FromJson(*json, "test");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "S03_Box01_Line");
    EXPECT_EQ(m->GetShader()->Name(), "Custom/LineOnly");
    EXPECT_EQ(m->RenderQueue(), 3020);
    EXPECT_FLOAT_EQ(m->GetFloat("_Line"), 0.5f);
    // The description gives three numbers for this colour; the missing alpha reads as 1.
    EXPECT_EQ(m->GetColor("_LineColor"), Color(1, 0.5f, 0, 1));
    // _MainTex_ST has the same layout as the uniforms: 2, 2 is the scale and 0.25, 0 the offset.
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
    // And writes back to a description that reads the same.
    auto again = Material::FromJson(m->ToJson(), "round trip");
    EXPECT_FLOAT_EQ(again->GetFloat("_Line"), 0.5f);
    EXPECT_EQ(again->RenderQueue(), 3020);
}

TEST(MaterialTest, BadDescriptionsGiveSafeMaterialsAndLogLines) {
    testing_support::EngineHarness h;
    auto m = Material::FromJson(*testing_support::MustParse(R"({"shader": "No/Such", "_MainTex": "Textures/Missing"})"), "Box");
    ASSERT_TRUE(m);
    // An unknown shader name falls back to Diffuse and a missing texture is logged, yet a usable
    // material still comes back.
    EXPECT_EQ(m->GetShader()->Name(), "Diffuse");
    EXPECT_TRUE(h.log.Contains("shader \"No/Such\" unknown"));
    EXPECT_TRUE(h.log.Contains("texture \"Textures/Missing\" not found"));
    // A value that is no description at all, here the number 3, gives null instead of a fallback
    // material.
    EXPECT_EQ(Material::FromJson(JsonValue(3), "Box"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Material in Box"));
}

TEST(MaterialTest, RendererCopyIsMadeOnceAndSharedMaterialStaysUntouched) {
    testing_support::EngineHarness h;
    auto shared = Material::Create("Diffuse");
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    auto own = a->GetMaterial();
    // GetMaterial gives the renderer a copy of its own, so the red set below must not show in the
    // shared material or in renderer b.
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(own->name, "Diffuse (Instance)");
    own->SetColor("_Color", Color::Red());
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(b->SharedMaterial(), shared);
    // Changing the shared material reaches every renderer still using it.
    shared->SetFloat("_Cutoff", 0.2f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_Cutoff"), 0.2f);
    // Assigning a new shared material ends the copy.
    a->SetSharedMaterial(shared);
    // Assigning drops the copy even though it is the same shared material as before, so the next
    // GetMaterial makes a fresh one.
    EXPECT_NE(a->GetMaterial(), own);
}

}  // namespace
