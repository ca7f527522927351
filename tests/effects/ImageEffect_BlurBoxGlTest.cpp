// The camera blur drawn by the OpenGL backend (SDL's offscreen driver): a
// hard-edged white square gets soft edges at strength 0.5, and strength 0
// leaves the picture exactly as without the effect.
#include "support/EngineHarness.h"

#include "effects/EffectsTypes.h"
#include "effects/ImageEffect_BlurBox.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

namespace {

using orvane::indiegame::ImageEffect_BlurBox;

// Renders a white 2 by 2 square on black through a real OpenGL window and reads the pixels back.
// SetUp builds the scene with the blur on the camera; a test changes the blur's settings, asks
// Frame for the next picture and measures how many pixels of the middle row are grey. The first
// picture, taken with the blur off, is the reference for the others.
class BlurBoxGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        orvane::indiegame::RegisterEffectsTypes();
        engine::RenderSettings::Reset();
        engine::WindowOptions o;
        o.width = 320;
        o.height = 240;
        // With neither vsync nor a frame cap the frames need not wait for a display.
        o.vsync = false;
        o.frameCap = 0;
        render = engine::RenderSystem::CreateWindowed(o);
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown checks render before using it.
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());

        auto* camObj = engine::SceneObject::Create("Main3DCamera");
        camObj->SetTag("MainCamera");
        camObj->GetTransform()->SetPosition({0, 0, -5});
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color::Black();
        auto* quad = engine::SceneObject::Create("Quad");
        quad->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Quad");
        quad->GetTransform()->SetLocalScale({2, 2, 1});
        auto mat = engine::Material::Create("Unlit/Color");
        mat->SetColor("_Color", engine::Color::White());
        quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
        blur = camObj->AddComponent<ImageEffect_BlurBox>();
        blur->BlurBoxShader = engine::Shader::Find("Hidden/BlurBox");
    }
    void TearDown() override {
        if (render) h.engine.RemoveSystem(render.get());
    }
    std::shared_ptr<engine::Texture2D> Frame() {
        // A changed setting shows only after a new frame, so each capture is preceded by exactly
        // one.
        h.RunFrames(1);
        return engine::Screenshot::Capture();
    }
    // Pixels of the middle row that are neither black nor white.
    static int SoftPixels(const engine::Texture2D& t) {
        int n = 0;
        const int y = t.Height() / 2;
        for (int x = 0; x < t.Width(); ++x) {
            // Pixels are four bytes each and only the first channel is read, which is enough
            // because the scene is black, white and the greys between. Values from 21 to 234 count
            // as soft.
            int v = t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4];
            n += v > 20 && v < 235;
        }
        return n;
    }

    testing_support::EngineHarness h;
    std::unique_ptr<engine::RenderSystem> render;
    ImageEffect_BlurBox* blur = nullptr;
};

TEST_F(BlurBoxGlTest, StrengthHalfSoftensTheEdgesAndZeroChangesNothing) {
    blur->SetEnabled(false);
    auto sharp = Frame();
    // The row crosses two edges of the square, so one in-between pixel is allowed at each.
    ASSERT_LE(SoftPixels(*sharp), 2) << "without blur the square's edges are hard";

    blur->SetEnabled(true);
    blur->BlurSize = 0;
    auto copied = Frame();
    // Compared byte by byte with the effect enabled, so even a rounding difference in the copy
    // would fail.
    EXPECT_EQ(copied->Pixels(), sharp->Pixels()) << "strength 0 copies the picture unchanged";

    blur->BlurSize = 0.5f;
    auto soft = Frame();
    EXPECT_GT(SoftPixels(*soft), 20) << "the reduced, cone-filtered picture has wide soft edges";
    // For a 320 by 240 picture this is (120 * 320 + 160) * 4 = 154240, the first byte of the
    // centre pixel. It guards against a blur that passes the edge check merely by darkening the
    // picture.
    const size_t centre = (static_cast<size_t>(soft->Height() / 2) * soft->Width() + soft->Width() / 2) * 4;
    EXPECT_GT(soft->Pixels()[centre], 200) << "the middle of the square stays bright";
}

}  // namespace
