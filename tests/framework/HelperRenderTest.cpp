/*
 * Covers the Helper functions that deal with materials, UI scale, particle effects, device quality
 * and screenshots. Each test builds a small scene in the harness, calls Helper and reads the
 * result back from the engine objects, or from disk for the screenshot. Device data and the UI
 * root's type registration are static state that outlives a test, so the fixture registers the
 * type once and clears the device override before and after each test. The screenshot is a
 * routine, so its test has to step frames before the callback arrives.
 */
#include "framework/Helper.h"
#include "support/EngineHarness.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using pellum::common::Helper;

namespace {

// Stands in for the widget layer's root, which Helper finds by its name.
class FakeUIRoot : public Component {};

class HelperRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is one shared instance that keeps its entries between tests, so the type is
        // registered only when the name is not there yet.
        if (!TypeRegistry::Instance().Find("engine.UIRoot")) TypeRegistry::Instance().Register<FakeUIRoot>("engine.UIRoot");
        SystemInfo::ClearOverride();
    }
    void TearDown() override { SystemInfo::ClearOverride(); }
    testing_support::EngineHarness h;
};

TEST_F(HelperRenderTest, ForEachMaterialVisitsInactiveChildrenSharedOrOwnCopies) {
    auto shared = Material::Create("Custom/Transparent/Cutout/Diffuse");
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    // The child is switched off to prove that the walk does not skip inactive objects; its
    // material is the third visit.
    child->SetActive(false);
    auto* a = root->AddComponent<MeshRenderer>();
    auto* b = child->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({shared, Material::Create("Diffuse")});
    b->SetSharedMaterial(shared);
    int visits = 0;
    Helper::ForEachMaterial(root, [&](const std::shared_ptr<Material>& m) {
        ++visits;
        // With the last argument false the callback receives each renderer's own copy, so swapping
        // the shader here must leave the shared material on its old one.
        if (m->GetShader()->Name() == "Custom/Transparent/Cutout/Diffuse") m->SetShader(Shader::Find("Diffuse"));
    }, false);
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(shared->GetShader()->Name(), "Custom/Transparent/Cutout/Diffuse") << "own copies changed, not the shared one";
    EXPECT_EQ(b->GetMaterial()->GetShader()->Name(), "Diffuse");
    // With true the callback gets the shared materials themselves, so the new render queue shows
    // up through SharedMaterial. This callback does not count, which is why visits stays at 3.
    Helper::ForEachMaterial(root, [&](const std::shared_ptr<Material>& m) { m->SetRenderQueue(3020); }, true);
    EXPECT_EQ(a->SharedMaterial()->RenderQueue(), 3020);
    Helper::ForEachMaterial(root, nullptr, true);
    Helper::ForEachMaterial(nullptr, [&](const std::shared_ptr<Material>&) { ++visits; }, true);
    EXPECT_EQ(visits, 3);
}

TEST_F(HelperRenderTest, ToScreenScaleDividesByTheNearestUIRootScale) {
    auto* ui = SceneObject::Create("UI Root");
    ui->AddComponent<FakeUIRoot>();
    ui->GetTransform()->SetLocalScale({2, 2, 1});
    auto* w = SceneObject::Create("Button");
    w->GetTransform()->SetParent(ui->GetTransform(), false);
    w->GetTransform()->SetLocalScale({3, 1, 1});
    // The button's world scale is (6, 2, 1); divided by the root's (2, 2, 1) it gives (3, 1, 1).
    Vector3 s = Helper::ToScreenScale(w->GetTransform());
    EXPECT_FLOAT_EQ(s.x, 3);
    EXPECT_FLOAT_EQ(s.y, 1);
    // A scale passed in replaces the transform's own: (4, 4, 4) divided by (2, 2, 1) is (2, 2, 4).
    EXPECT_EQ(Helper::ToScreenScale(w->GetTransform(), {4, 4, 4}), Vector3(2, 2, 4));
    auto* loose = SceneObject::Create("Loose");
    // Without a UI root above the transform there is nothing to divide by, and the result is zero
    // rather than the unchanged scale.
    EXPECT_EQ(Helper::ToScreenScale(loose->GetTransform()), Vector3());
    // A bare nullptr would fit both pointer overloads, so the casts choose which one is called.
    EXPECT_EQ(Helper::ToScreenScale(static_cast<Transform*>(nullptr)), Vector3());
    EXPECT_EQ(Helper::ToScreenScale(static_cast<UIRoot*>(nullptr), {1, 1, 1}), Vector3());
}

TEST_F(HelperRenderTest, ParticleSystemLengthTakesTheLongestAndMinusOneForALoop) {
    auto* root = SceneObject::Create("Fx");
    auto* a = root->AddComponent<ParticleSystem>();
    a->loop = false;
    a->startDelay = 0.5f;
    a->duration = 1;
    a->startLifetime = 2;
    a->emissionRate = 10;  // max(duration, lifetime) = 2
    auto* childObj = SceneObject::Create("Spark");
    childObj->GetTransform()->SetParent(root->GetTransform(), false);
    auto* b = childObj->AddComponent<ParticleSystem>();
    b->loop = false;
    b->duration = 4;
    b->startLifetime = 1;
    b->emissionRate = 0;  // lifetime only = 1
    // The root effect lasts its delay plus the longer of duration and lifetime, 0.5 + 2 = 2.5,
    // which beats the child's 1.
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(root->GetTransform()), 2.5f);
    b->emissionRate = 5;  // now 4
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(root->GetTransform()), 4.f);
    childObj->SetActive(false);
    // An inactive child is left out, so the 4 of the spark drops away and the root's 2.5 is the
    // longest again.
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(root->GetTransform()), 2.5f);
    childObj->SetActive(true);
    b->loop = true;
    // One active, emitting loop makes the whole effect endless, whatever the other systems last,
    // and -1 reports that.
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(root->GetTransform()), -1.f);
    b->emissionEnabled = false;  // a silent loop does not count
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(root->GetTransform()), 2.5f);
    EXPECT_FLOAT_EQ(Helper::ParticleSystemLength(nullptr), 0.f);
}

struct QualityCase {
    int fillrate, shaderLevel, cores, memoryMB, width, height, expected;
};

// A fill rate of -1 makes the score come from a base for the shader level, multiplied by factors
// for cores, memory and screen size. The cases bracket the limits: 3000 is still level 0 and 4500
// is level 1, while 5000 is level 1 and 7000 level 2.
TEST_F(HelperRenderTest, CheckQualityLevelScoresTheDevice) {
    const QualityCase cases[] = {
        {5000, 0, 1, 64, 4000, 4000, 1},        // a known fill rate decides alone
        {7000, 0, 1, 64, 100, 100, 2},
        {-1, 40, 8, 4096, 1280, 720, 2},       // 3000 x2 x3 = 18000
        {-1, 30, 2, 2048, 1920, 1080, 0},      // 2000 x1 x2 x0.75 = 3000: still low
        {-1, 10, 1, 256, 640, 480, 0},         // 1000 x0.5 x0.25 x1.25
        {-1, 20, 4, 1024, 800, 480, 0},        // 1300 x1.5 x1 x1.25 = 2437.5
        {-1, 35, 4, 1500, 2560, 1440, 1},      // 3000 x1.5 x2 x0.5 = 4500
    };
    for (const QualityCase& c : cases) {
        DeviceInfo d;
        d.pixelFillrate = c.fillrate;
        d.graphicsShaderLevel = c.shaderLevel;
        d.processorCount = c.cores;
        d.systemMemoryMB = c.memoryMB;
        SystemInfo::Override(d);
        Screen::SetSize(c.width, c.height, 96);
        EXPECT_EQ(Helper::CheckQualityLevel(), c.expected) << c.fillrate << " " << c.shaderLevel << " " << c.cores;
    }
    // TearDown clears the device override but not the screen size, so the size is set back here
    // for whatever runs next.
    Screen::SetSize(1280, 720, 96);
}

class ShotTaker : public Component {};

TEST_F(HelperRenderTest, ScreenShotWritesThePictureAndCallsBack) {
    auto render = RenderSystem::CreateNull(64, 48);
    // The engine is given a raw pointer and the test keeps ownership, so the system has to be
    // removed again before render goes out of scope.
    h.engine.AddSystem(render.get());
    auto dir = std::filesystem::temp_directory_path() / "qr-helper-shot";
    std::filesystem::create_directories(dir);
    // An unreadable file under the target name lets the decode at the end prove that the shot
    // overwrote it.
    std::ofstream(dir / "old.png") << "stale";
    std::string gotPath = "unset";
    std::shared_ptr<Texture2D> gotTex;
    auto* taker = SceneObject::Create("Taker")->AddComponent<ShotTaker>();
    // The callback writes to locals by reference, so the routine has to finish while this test is
    // still running; two frames are enough.
    taker->StartRoutine(Helper::ScreenShot(dir.string(), "old.png", [&](const std::string& p, std::shared_ptr<Texture2D> t) {
        gotPath = p;
        gotTex = t;
    }));
    h.RunFrames(1);
    EXPECT_EQ(gotPath, "unset") << "the routine waits a frame after reading the screen";
    h.RunFrames(1);
    EXPECT_EQ(gotPath, (dir / "old.png").string());
    ASSERT_TRUE(gotTex);
    EXPECT_EQ(gotTex->Width(), 64);
    std::ifstream f(dir / "old.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageRgba img;
    std::string err;
    EXPECT_TRUE(DecodePng(bytes, img, err)) << "the stale file was replaced";
    // Without a file name nothing is written and the path is empty.
    taker->StartRoutine(Helper::ScreenShot(dir.string(), "", [&](const std::string& p, std::shared_ptr<Texture2D>) { gotPath = p; }));
    // gotPath still holds the first shot's path, so an empty string afterwards shows that the
    // callback ran again.
    h.RunFrames(2);
    EXPECT_EQ(gotPath, "");
    h.engine.RemoveSystem(render.get());
}

}  // namespace
