// The GL backend drops the CPU copy of a texture it has drawn unchanged for
// a while and reads it back when someone asks for the pixels; pictures that
// keep changing keep their copy; a closed window hands the copies back.
#include "RenderTestScene.h"
#include "support/EngineHarness.h"

#include "engine/core/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// Enough frames for the backend's clean-up to find a texture unchanged.
constexpr int kFramesToRelease = 250;

// 4 x 4 texels, each its own colour, so a read-back in the wrong order or
// of the wrong size shows.
std::vector<uint8_t> Pattern(uint8_t seed) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(seed + i * 7);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

std::vector<uint8_t> Solid(Rgb c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return px;
}

class GlTextureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        QualitySettings::SetMasterTextureLimit(0);
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.vsync = false;
        o.frameCap = 0;
        render = RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());
        cam = MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1});
    }
    void TearDown() override {
        CloseWindow();
        QualitySettings::SetMasterTextureLimit(0);
    }
    void CloseWindow() {
        if (!render) return;
        h.engine.RemoveSystem(render.get());
        render.reset();
    }
    // An unlit cube facing the camera showing `tex`.
    void ShowOnACube(std::shared_ptr<Texture2D> tex) {
        auto* o = Primitive("Cube", {0, 0, 0}, Color::White(), "Unlit/Texture");
        o->GetTransform()->SetLocalScale({2, 2, 2});
        auto m = Material::Create("Unlit/Texture");
        m->SetMainTexture(std::move(tex));
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
    // Frames as the app runs them: update, draw, present.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.RunFrames(1);
            render->Present();
        }
    }
    Rgb Centre() {
        Frames(1);
        auto shot = Screenshot::Capture();
        return PixelAt(*shot, 80, 60);
    }

    testing_support::EngineHarness h;
    std::unique_ptr<RenderSystem> render;
    Camera* cam = nullptr;
};

TEST_F(GlTextureMemoryTest, ADrawnTextureGivesUpItsCopyAndReadsBackTheSameBytes) {
    const auto original = Pattern(10);
    auto tex = Texture2D::Create(4, 4, original.data());
    ShowOnACube(tex);
    const uint32_t version = tex->Version();
    Frames(kFramesToRelease);
    EXPECT_FALSE(tex->HasCpuPixels()) << "a texture drawn unchanged keeps its CPU copy";
    EXPECT_EQ(tex->Version(), version) << "dropping the copy is no change of the picture";
    EXPECT_EQ(tex->Pixels(), original);
    EXPECT_TRUE(tex->HasCpuPixels());
    // An undrawn texture keeps its copy: nothing else holds the picture.
    auto undrawn = Texture2D::Create(4, 4, original.data());
    Frames(kFramesToRelease);
    EXPECT_TRUE(undrawn->HasCpuPixels());
}

TEST_F(GlTextureMemoryTest, APictureThatKeepsChangingKeepsItsCopy) {
    auto tex = Texture2D::Create(4, 4, Pattern(0).data());
    ShowOnACube(tex);
    for (int f = 0; f < kFramesToRelease; ++f) {
        tex->SetPixels(Pattern(static_cast<uint8_t>(f)).data(), 4, 4);
        Frames(1);
        ASSERT_TRUE(tex->HasCpuPixels()) << "frame " << f;
    }
}

TEST_F(GlTextureMemoryTest, NewPixelsAfterTheCopyWasDroppedReachTheScreen) {
    auto tex = Texture2D::Create(4, 4, Solid({0, 0, 255}).data());
    ShowOnACube(tex);
    Frames(kFramesToRelease);
    ASSERT_FALSE(tex->HasCpuPixels());
    Rgb before = Centre();
    EXPECT_GT(before.b, 200);
    EXPECT_LT(before.r, 50);
    tex->SetPixels(Solid({255, 0, 0}).data(), 4, 4);
    Rgb after = Centre();
    EXPECT_GT(after.r, 200) << "the new picture was not uploaded";
    EXPECT_LT(after.b, 50);
    EXPECT_EQ(tex->Pixels(), Solid({255, 0, 0}));
}

TEST_F(GlTextureMemoryTest, ALowerTextureLimitAfterTheDropStillStartsFromTheWholePicture) {
    auto tex = Texture2D::Create(4, 4, Solid({0, 255, 0}).data());
    ShowOnACube(tex);
    Frames(kFramesToRelease);
    ASSERT_FALSE(tex->HasCpuPixels());
    QualitySettings::SetMasterTextureLimit(1);
    Rgb halved = Centre();
    EXPECT_GT(halved.g, 200);
    EXPECT_EQ(tex->Pixels(), Solid({0, 255, 0})) << "the copy read back is the full-size picture";
    EXPECT_EQ(tex->Width(), 4);
    // A reduced upload cannot give the whole picture back, so it keeps its copy.
    Frames(kFramesToRelease);
    EXPECT_TRUE(tex->HasCpuPixels());
}

TEST_F(GlTextureMemoryTest, ClosingTheWindowHandsTheCopiesBack) {
    const auto original = Pattern(99);
    auto tex = Texture2D::Create(4, 4, original.data());
    ShowOnACube(tex);
    Frames(kFramesToRelease);
    ASSERT_FALSE(tex->HasCpuPixels());
    CloseWindow();
    EXPECT_TRUE(tex->HasCpuPixels());
    EXPECT_EQ(tex->Pixels(), original);
    // With no backend left, nothing drops a copy any more.
    tex->ReleasePixels();
    EXPECT_TRUE(tex->HasCpuPixels());
}

}  // namespace
