// What the artists' effect components animate must show in the picture:
// texture scale and offset of each named texture, blend-shape weights,
// render-queue order, light intensity, "_TintColor" alpha and
// "_AlphaSpeed". Drawn by the OpenGL backend on SDL's offscreen driver.
#include "RenderTestScene.h"
#include "support/EngineHarness.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace render_test;

namespace {

// Each test changes one property, draws a frame and reads single pixels at world positions. The
// fixture owns the renderer while the engine only holds a plain pointer to it, so the two have to
// be separated before the renderer goes.
class GlMaterialAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        // With vsync and the frame cap off, frames are not held back to a display's pace.
        o.vsync = false;
        o.frameCap = 0;
        render = RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());
        cam = MakeCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and then there is no renderer
        // to remove.
        if (render) h.engine.RemoveSystem(render.get());
    }
    // Changes to materials, lights or meshes show only in a newly drawn frame, so a picture taken
    // earlier never reflects them.
    std::shared_ptr<Texture2D> Frame() {
        h.RunFrames(1);
        return Screenshot::Capture();
    }
    Rgb At(const Texture2D& shot, Vector3 world) { return PixelAt(shot, cam->WorldToScreenPoint(world)); }
    // 16 x 16: the left half red, the right half green.
    static std::shared_ptr<Texture2D> HalfAndHalf() {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Four bytes a pixel, row by row: x = 8, y = 1 starts at (16 + 8) x 4 = 96.
                uint8_t* p = &px[(y * 16 + x) * 4];
                p[0] = x < 8 ? 255 : 0;
                p[1] = x < 8 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        return Texture2D::Create(16, 16, px.data());
    }
    // Scaled to 2 x 2 the quad spans -1 to 1, so points at x = -0.5 and 0.5 fall in the middle of
    // its two halves, away from the colour border.
    SceneObject* BigQuad(const std::string& shader, Vector3 pos = {0, 0, 0}) {
        auto* q = Primitive("Quad", pos, Color::White(), shader);
        q->GetTransform()->SetLocalScale({2, 2, 1});
        return q;
    }
    testing_support::EngineHarness h;
    std::unique_ptr<RenderSystem> render;
    Camera* cam = nullptr;
};

// The margin of 40 over both other channels keeps white, grey and black from passing as a colour.
bool Reddish(Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; }
bool Greenish(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
// Runs from 0 to 765, which is the scale of the margins used below.
int Brightness(Rgb c) { return c.r + c.g + c.b; }

TEST_F(GlMaterialAnimationTest, MainTextureOffsetAndScaleMoveThePicture) {
    auto mat = BigQuad("Unlit/Texture")->GetComponent<MeshRenderer>()->GetMaterial();
    mat->SetMainTexture(HalfAndHalf());
    const Vector3 spot{-0.5f, 0, 0}, other{0.5f, 0, 0};
    auto shot = Frame();
    // Which half is red is read from the picture and not assumed, so the later checks only compare
    // and do not depend on how the texture is laid out.
    const bool spotRed = Reddish(At(*shot, spot));
    ASSERT_NE(spotRed, Reddish(At(*shot, other))) << "the two halves show";
    mat->SetMainTextureOffset({0.5f, 0});
    shot = Frame();
    EXPECT_NE(spotRed, Reddish(At(*shot, spot))) << "half a texture along, the other colour";
    mat->SetMainTextureOffset({0, 0});
    // The quad now spans half a texture, so both points fall in the same half and must match,
    // whichever colour that is.
    mat->SetMainTextureScale({0.5f, 1});  // one half stretched over the whole quad
    shot = Frame();
    EXPECT_EQ(Reddish(At(*shot, spot)), Reddish(At(*shot, other)));
}

TEST_F(GlMaterialAnimationTest, WaterMixesItsSecondTextureByItsOwnOffset) {
    auto mat = BigQuad("Custom/Water")->GetComponent<MeshRenderer>()->GetMaterial();
    MakeSun({0, 0, 0}, 1.f);
    mat->SetTexture("_Texture0", HalfAndHalf());
    const Vector3 spot{-0.5f, 0, 0};
    Rgb before = At(*Frame(), spot);
    // The offset is set for this texture by name and leaves the main texture's alone, so a change
    // in the pixel must come from the second one.
    mat->SetTextureOffset("_Texture0", {0.5f, 0});
    Rgb after = At(*Frame(), spot);
    // Red minus green is compared because the colours are mixed and lit: a shift equal in both
    // channels cancels out, while swapping red for green does not.
    EXPECT_GT(std::abs((before.r - before.g) - (after.r - after.g)), 60)
        << "before " << before.r << "," << before.g << " after " << after.r << "," << after.g;
}

TEST_F(GlMaterialAnimationTest, BlendShapeWeightMovesTheSurface) {
    auto* o = SceneObject::Create("Face");
    // Works on a copy, as adding a shape to the built-in quad itself would change it for its other
    // users.
    auto mesh = std::make_shared<Mesh>(*Mesh::Find("Quad"));
    BlendShape shift;
    shift.name = "Blink";
    // One delta per vertex, each a unit upwards, so the whole quad moves without changing form.
    shift.deltaVertices.assign(mesh->vertices.size(), Vector3{0, 1, 0});
    mesh->blendShapes.push_back(shift);
    auto* skin = o->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    auto m = Material::Create("Unlit/Color");
    m->SetColor("_Color", Color::Red());
    skin->SetSharedMaterial(m);
    const Vector3 above{0, 0.9f, 0}, centre{0, 0, 0};
    auto shot = Frame();
    EXPECT_TRUE(Reddish(At(*shot, centre)));
    EXPECT_FALSE(Reddish(At(*shot, above)));
    // A weight of 100 applies the deltas in full: the quad moves from y -0.5..0.5 to 0.5..1.5,
    // which covers 0.9 and uncovers -0.4.
    skin->SetBlendShapeWeight(0, 100);
    shot = Frame();
    EXPECT_TRUE(Reddish(At(*shot, above)));
    EXPECT_FALSE(Reddish(At(*shot, centre + Vector3{0, -0.4f, 0})));
    skin->SetBlendShapeWeight(0, 50);
    shot = Frame();
    EXPECT_TRUE(Reddish(At(*shot, centre)));
    EXPECT_TRUE(Reddish(At(*shot, above)));
}

TEST_F(GlMaterialAnimationTest, LaterRenderQueueDrawsOverANearerTransparentObject) {
    auto* nearQuad = Primitive("Quad", {0, 0, 0}, Color::Red(), "Unlit/Transparent");
    auto* farQuad = Primitive("Quad", {0, 0, 0.5f}, Color::Green(), "Unlit/Transparent");
    // The two quads need a material each, since the queue is set on the material and is meant to
    // move only one of them.
    auto nearMat = nearQuad->GetComponent<MeshRenderer>()->SharedMaterial();
    auto farMat = farQuad->GetComponent<MeshRenderer>()->SharedMaterial();
    const Vector3 centre{0, 0, 0};
    EXPECT_TRUE(Reddish(At(*Frame(), centre))) << "same queue: back to front";
    // Any queue above the near quad's 3000 makes the far one draw last, and then its distance no
    // longer matters.
    farMat->SetRenderQueue(3020);
    EXPECT_TRUE(Greenish(At(*Frame(), centre))) << "the later queue draws last";
    farMat->SetRenderQueue(3000);
    // The same result from the other side: lowering the near quad's queue draws it first, beneath
    // the far one.
    nearMat->SetRenderQueue(2990);
    EXPECT_TRUE(Greenish(At(*Frame(), centre)));
    // Back in one queue, the two trade places: the order follows them.
    nearMat->SetRenderQueue(3000);
    EXPECT_TRUE(Reddish(At(*Frame(), centre)));
    // No queue changes here, so a draw order kept from the earlier frames would still show red.
    nearQuad->GetTransform()->SetPosition({0, 0, 0.5f});
    farQuad->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(Greenish(At(*Frame(), centre))) << "the green quad is the nearer now";
}

// A mesh's own colours tint the material; one without them draws in the
// material's colour alone, and a mesh that gains colours shows them.
TEST_F(GlMaterialAnimationTest, VertexColoursTintOnlyTheMeshesThatHaveThem) {
    // The quads are 2 wide with centres 2.4 apart, so they do not overlap and each sampled point
    // belongs to one of them.
    auto* plain = BigQuad("Unlit/Texture", {-1.2f, 0, 0});
    auto* tinted = BigQuad("Unlit/Texture", {1.2f, 0, 0});
    auto mesh = Mesh::Find("Quad")->Clone();
    mesh->colors.assign(mesh->vertices.size(), Color32(0, 255, 0, 255));
    tinted->GetComponent<MeshFilter>()->mesh = mesh;
    auto shot = Frame();
    const Rgb white = At(*shot, {-1.2f, 0, 0});
    EXPECT_GT(Brightness(white), 600) << "no colours of its own: the material's white";
    EXPECT_TRUE(Greenish(At(*shot, {1.2f, 0, 0})));
    auto red = Mesh::Find("Quad")->Clone();
    plain->GetComponent<MeshFilter>()->mesh = red;
    // Draws the mesh once while it has no colours, so that the colours added next are a change to
    // a mesh already in use.
    Frame();
    red->colors.assign(red->vertices.size(), Color32(255, 0, 0, 255));
    // The colours are written straight into the mesh's data; this call announces the change, so
    // leave it after the assignment.
    red->MarkChanged();
    EXPECT_TRUE(Reddish(At(*Frame(), {-1.2f, 0, 0})));
}

TEST_F(GlMaterialAnimationTest, LightIntensityBrightensAndZeroLeavesAmbient) {
    // A little ambient light gives the zero-intensity frame a floor, and the lamp has to add to
    // it.
    RenderSettings::Get().ambientLight = {0.05f, 0.05f, 0.05f, 1};
    BigQuad("Diffuse");
    auto* lampObj = SceneObject::Create("Lamp");
    lampObj->GetTransform()->SetPosition({0, 0, -1});
    auto* lamp = lampObj->AddComponent<Light>();
    lamp->range = 5;
    const Vector3 centre{0, 0, 0};
    lamp->intensity = 0;
    const int dark = Brightness(At(*Frame(), centre));
    lamp->intensity = 0.5f;
    const int dim = Brightness(At(*Frame(), centre));
    lamp->intensity = 2;
    const int bright = Brightness(At(*Frame(), centre));
    // Steps of at least 60 out of 765 are asked for, so rounding or slight noise cannot pass as a
    // change of light.
    EXPECT_LT(dark + 60, dim);
    EXPECT_LT(dim + 60, bright);
}

TEST_F(GlMaterialAnimationTest, TintColourAlphaFadesAParticleMaterial) {
    auto mat = BigQuad("Particles/Alpha Blended")->GetComponent<MeshRenderer>()->GetMaterial();
    const Vector3 centre{0, 0, 0};
    mat->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
    const int shown = Brightness(At(*Frame(), centre));
    mat->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.25f});
    const int faded = Brightness(At(*Frame(), centre));
    mat->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0});
    const int gone = Brightness(At(*Frame(), centre));
    // Half grey alone would give about 382, so passing 600 needs the shader to double the tint.
    EXPECT_GT(shown, 600);
    EXPECT_LT(faded, shown - 200);
    EXPECT_GT(faded, gone + 60);
    // The camera clears to black, so at zero alpha almost nothing may remain.
    EXPECT_LT(gone, 10);
}

TEST_F(GlMaterialAnimationTest, AlphaSpeedSetsThePulseOfAnAlphaPulseMaterial) {
    auto mat = BigQuad("Custom/AlphaPulse")->GetComponent<MeshRenderer>()->GetMaterial();
    mat->SetColor("_TintColor", Color::White());
    const Vector3 centre{0, 0, 0};
    h.RunFrames(30);
    // The pulse is sin(game time x speed x 2 pi): pick speeds that put the
    // next frame at its peak and at its trough.
    const double t = Time::GameTime() + 1.0 / 60.0;
    // Speed x time comes to 0.25, a quarter turn, where the sine is 1. With t = 0.5 that would be
    // a speed of 0.5. Below, 0.75 gives three quarters of a turn and -1.
    mat->SetFloat("_AlphaSpeed", static_cast<float>(0.25 / t));
    const int peak = Brightness(At(*Frame(), centre));
    // The time is read again because drawing the peak frame has moved it on; the old t would miss
    // the trough.
    const double t2 = Time::GameTime() + 1.0 / 60.0;
    mat->SetFloat("_AlphaSpeed", static_cast<float>(0.75 / t2));
    const int trough = Brightness(At(*Frame(), centre));
    EXPECT_GT(peak, trough + 300) << peak << " vs " << trough;
}

}  // namespace
