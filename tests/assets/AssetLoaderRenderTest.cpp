/*
 * Checks which shaders a gate template carries after AssetLoader has loaded it under a given
 * graphics device name. Each test overrides the device name first, then loads the template that
 * SetUp registered and compares the shader names found on its renderers.
 */
#include "assets/AssetLoader.h"

#include "assets/AssetsTestSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SystemInfo.h"

#include <gtest/gtest.h>

using orvane::indiegame::AssetLoader;
using testing_support::AssetsHarness;

namespace {

class AssetLoaderRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        // Bars is inactive and Custom/Glow is no cutout shader, so the template covers both a
        // hidden child and a material that must stay unchanged.
        h.AddTemplate("Interact/Gate", R"({"name": "Gate", "children": [
            {"name": "Bars", "active": false, "components": [{"type": "engine.MeshRenderer",
              "materials": [{"shader": "Unlit/Transparent Cutout"}, {"shader": "Custom/Glow"}]}]},
            {"name": "Frame", "components": [{"type": "engine.MeshRenderer",
              "materials": [{"shader": "Transparent/Cutout/Diffuse"}]}]}]})");
    }
    // The override is static state and would otherwise carry over into the next test.
    void TearDown() override { engine::SystemInfo::ClearOverride(); }

    void OnDevice(const std::string& name) {
        engine::DeviceInfo info;
        info.graphicsDeviceName = name;
        engine::SystemInfo::Override(info);
    }
    std::vector<std::string> ShadersOf(engine::SceneObject* gate) {
        std::vector<std::string> out;
        std::vector<engine::Renderer*> rs;
        // The true argument takes in inactive children; without it the two materials of Bars would
        // be absent from the list.
        gate->GetComponentsInChildren(rs, true);
        for (engine::Renderer* r : rs)
            for (auto& m : r->sharedMaterials) out.push_back(m->GetShader()->Name());
        return out;
    }

    AssetsHarness h;
};

TEST_F(AssetLoaderRenderTest, OnTheWeakChipCutoutShadersBecomePlainOnesInInactiveChildrenToo) {
    OnDevice("adreno 205");
    engine::SceneObject* gate = AssetLoader::Instance()->LoadAsset<engine::SceneObject>("Gate", "Interact/");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ShadersOf(gate), (std::vector<std::string>{"Unlit/Texture", "Custom/Glow", "Diffuse"}));
}

TEST_F(AssetLoaderRenderTest, AnyOtherDeviceNameLeavesTheShadersAlone) {
    // Only the capital A differs from the name in the test above, so this pins down a
    // case-sensitive match.
    OnDevice("Adreno 205");
    engine::SceneObject* gate = AssetLoader::Instance()->LoadAsset<engine::SceneObject>("Gate", "Interact/");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ShadersOf(gate),
              (std::vector<std::string>{"Unlit/Transparent Cutout", "Custom/Glow", "Transparent/Cutout/Diffuse"}));
}

}  // namespace
