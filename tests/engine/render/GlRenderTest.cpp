// Pictures drawn by the OpenGL backend on SDL's offscreen driver, checked
// by content: colours where the objects are, not exact pixels.
#include "RenderTestScene.h"
#include "support/EngineHarness.h"

#include "engine/render/DrawListExport.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

using namespace engine;
using namespace render_test;

namespace {

// Gives each test its own engine harness and its own 320 x 240 window. A test builds a scene,
// calls Frame() to run the engine and read the picture back, then compares pixels at points
// projected through the camera. Fixed positions in the tests, such as (160, 120) for the middle,
// rely on this window size.
class GlRenderTest : public ::testing::Test {
protected:
    // Render settings are global and some tests leave fog switched on, so they are reset before
    // the window is made. The raw pointer handed to the engine stays owned by the fixture.
    void SetUp() override {
        RenderSettings::Reset();
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        o.vsync = false;
        o.frameCap = 0;
        render = RenderSystem::CreateWindowed(o);
        // A failed assertion here leaves SetUp at once, and gtest then skips the test body but
        // still runs TearDown. That is why TearDown checks the pointer before using it.
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());
    }
    // The engine was given a raw pointer, so the system is taken out of it here, while both
    // objects still exist. The members are destroyed only after this.
    void TearDown() override {
        if (render) h.engine.RemoveSystem(render.get());
    }
    // QR_RENDER_TEST_DUMP=<folder> keeps every picture for a look by eye.
    std::shared_ptr<Texture2D> Frame() {
        // The frame runs before the capture, so the picture includes whatever the test changed
        // since the last call. Two calls therefore mean two engine frames, not two looks at one.
        h.RunFrames(1);
        auto shot = Screenshot::Capture();
        // getenv gives null when the variable is not set, and then no file is written.
        if (const char* dir = std::getenv("QR_RENDER_TEST_DUMP")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The counter is raised before use and starts at 0 for each test, so the pictures of a
            // test called X are X-1.png, X-2.png and so on.
            Screenshot::WritePng(*shot, std::string(dir) + "/" + info->name() + "-" + std::to_string(++dumped) + ".png");
        }
        return shot;
    }
    int dumped = 0;
    testing_support::EngineHarness h;
    // Declared after the harness and so destroyed before it; by then TearDown has already detached
    // it from the engine.
    std::unique_ptr<RenderSystem> render;
};

// The channel must lead both others by more than 40, which leaves room for shading but rejects
// greys and mixtures: (200, 100, 100) passes, while yellow (200, 200, 0) fails because red does
// not lead green. The two helpers below work the same way for their channels.
bool Reddish(Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; }
bool Greenish(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Bluish(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }

TEST_F(GlRenderTest, LitPrimitivesShowTheirColoursWhereTheyStand) {
    Camera* cam = MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    MakeSun({50, 30, 0});
    Primitive("Plane", {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    Primitive("Cube", {-2, 0.5f, 0}, Color::Red());
    Primitive("Sphere", {0, 0.5f, 0}, Color::Green());
    Primitive("Capsule", {2, 1, 0}, Color::Blue());
    auto shot = Frame();
    ASSERT_EQ(shot->Width(), 320);
    // Sample points are given in world space and projected by the same camera that drew the
    // picture, so moving the camera does not call for new pixel numbers.
    EXPECT_TRUE(Reddish(PixelAt(*shot, cam->WorldToScreenPoint({-2, 0.5f, 0}))));
    EXPECT_TRUE(Greenish(PixelAt(*shot, cam->WorldToScreenPoint({0, 0.5f, 0}))));
    EXPECT_TRUE(Bluish(PixelAt(*shot, cam->WorldToScreenPoint({2, 1, 0}))));
    // Sky above the plane keeps the background colour.
    Rgb sky = PixelAt(*shot, 160, 235);
    // The background of 0.1 red and 0.2 blue becomes 0.1 * 255 = 25.5 and 0.2 * 255 = 51 in the
    // picture; the tolerance of 3 covers rounding.
    EXPECT_NEAR(sky.r, 25, 3);
    EXPECT_NEAR(sky.b, 51, 3);
    // The lit side of the cube faces the light and is brighter than its shaded side.
    Rgb front = PixelAt(*shot, cam->WorldToScreenPoint({-2, 0.5f, -0.5f}));
    Rgb top = PixelAt(*shot, cam->WorldToScreenPoint({-2, 1.0f, 0}));
    EXPECT_NE(front.r, top.r);
}

TEST_F(GlRenderTest, EachMaterialShowsItsOwnTextureWhenMaterialsShareOrSwapTextures) {
    Camera* cam = MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    MakeSun({50, 30, 0});
    // Makes a 2 x 2 texture of one colour, four RGBA pixels in 16 bytes. With all texels equal,
    // filtering and texture coordinates cannot change the sampled colour.
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t px[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        return Texture2D::Create(2, 2, px);
    };
    auto red = solid(255, 0, 0), green = solid(0, 255, 0), blue = solid(0, 0, 255);
    // Left to right: red, green, red again (a texture the first material
    // bound), none, blue; five materials, so five binds to tell apart.
    const std::shared_ptr<Texture2D> textures[] = {red, green, red, nullptr, blue};
    const float xs[] = {-3.f, -1.5f, 0.f, 1.5f, 3.f};
    // The base colour is white, so what appears on a cube is its texture's colour, shaded by the
    // light. The null entry leaves the fourth cube without a texture.
    for (int i = 0; i < 5; ++i)
        Primitive("Cube", {xs[i], 0.5f, 0}, Color::White())->GetComponent<MeshRenderer>()->SharedMaterial()->SetMainTexture(textures[i]);
    // The second frame starts from the texture bindings the first one left behind, so a binding
    // wrongly taken as still current would show up there even if the first frame was right.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
        auto shot = Frame();
        auto at = [&](int i) { return PixelAt(*shot, cam->WorldToScreenPoint({xs[i], 0.5f, -0.5f})); };
        EXPECT_TRUE(Reddish(at(0)));
        EXPECT_TRUE(Greenish(at(1)));
        EXPECT_TRUE(Reddish(at(2)));
        const Rgb plain = at(3);
        // An untextured cube must be near grey, with neighbouring channels less than 20 apart, and
        // brighter than 60 in red. A texture left over from another cube would break the first
        // part, and the dark background, about 25 in red, the second.
        EXPECT_TRUE(std::abs(plain.r - plain.g) < 20 && std::abs(plain.g - plain.b) < 20 && plain.r > 60) << "untextured stays white";
        EXPECT_TRUE(Bluish(at(4)));
    }
}

TEST_F(GlRenderTest, BlendingAndWindingFollowEachBatchNotTheFirst) {
    Camera* cam = MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    MakeSun({50, 30, 0});
    // An opaque green cube seen through a half-transparent red one.
    Primitive("Cube", {-1.5f, 0.5f, 1.5f}, Color::Green());
    // Stands in front of the green cube, at z = 0 against 1.5, so the camera's line of sight meets
    // the red one first and the green must come through by blending.
    Primitive("Cube", {-1.5f, 0.5f, 0}, {1, 0, 0, 0.5f}, "Transparent/Diffuse");
    // Two blue cubes, the second turned inside out by a mirroring scale:
    // its front faces are still the ones drawn, lit the same.
    Primitive("Cube", {1, 0.5f, 0}, Color::Blue());
    // A negative scale on one axis reverses the winding of the triangles on screen. If the cull
    // state stayed as the plain cube left it, the near faces would be dropped and the inside of
    // the far ones drawn.
    Primitive("Cube", {2.5f, 0.5f, 0}, Color::Blue())->GetTransform()->SetLocalScale({-1, 1, 1});
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
        auto shot = Frame();
        // One pixel proves both halves of the blend: red from the near cube and some green from
        // the one behind. The green limit is low because the far cube's light is halved and its
        // visible face may be dim.
        const Rgb through = PixelAt(*shot, cam->WorldToScreenPoint({-1.5f, 0.5f, -0.5f}));
        EXPECT_GT(through.r, 60);
        EXPECT_GT(through.g, 5) << "the green cube shows through (opaque red would have none)";
        const Rgb plain = PixelAt(*shot, cam->WorldToScreenPoint({1, 0.5f, -0.5f}));
        const Rgb mirrored = PixelAt(*shot, cam->WorldToScreenPoint({2.5f, 0.5f, -0.5f}));
        // Mirroring in x leaves the front and top faces pointing the same way, so both must get
        // the same light as on the plain cube. A difference in blue beyond 12 would mean wrong
        // normals or wrong faces.
        EXPECT_NEAR(mirrored.b, plain.b, 12);
        const Rgb plainTop = PixelAt(*shot, cam->WorldToScreenPoint({1, 1, 0}));
        const Rgb mirroredTop = PixelAt(*shot, cam->WorldToScreenPoint({2.5f, 1, 0}));
        EXPECT_NEAR(mirroredTop.b, plainTop.b, 12);
    }
}

// A first camera's post-render hook that takes a cube away before the
// second camera draws.
class RemoveOnPostRender : public Component, public PostRenderHook {
public:
    SceneObject* victim = nullptr;
    void OnPostRender(Camera&) override {
        if (victim) SceneObject::DestroyImmediate(victim);
        // Cleared after use, because the hook can run again in a later frame and the pointer would
        // then refer to a destroyed object.
        victim = nullptr;
    }
};

// Two cameras with the same pose share the screen, the first on the left half and the second on
// the right. The cube should be in the left picture and gone from the right one, even though both
// belong to the same frame.
TEST_F(GlRenderTest, ARendererRemovedBetweenTwoCamerasIsNotDrawnByTheSecond) {
    Camera* first = MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    first->rect = {0, 0, 0.5f, 1};
    Camera* second = MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    second->rect = {0.5f, 0, 0.5f, 1};
    // The higher depth makes this camera draw after the first, which the test needs: the hook on
    // the first camera must have run before this one starts.
    second->depth = 1;
    MakeSun({50, 30, 0});
    SceneObject* cube = Primitive("Cube", {0, 0.5f, 0}, Color::Red());
    first->Owner()->AddComponent<RemoveOnPostRender>()->victim = cube;
    auto shot = Frame();
    // The same world point gives two screen points, since each camera maps it into its own half.
    const Vector3 left = first->WorldToScreenPoint({0, 0.5f, -0.5f}), right = second->WorldToScreenPoint({0, 0.5f, -0.5f});
    EXPECT_TRUE(Reddish(PixelAt(*shot, left))) << "drawn before it went";
    const Rgb after = PixelAt(*shot, right);
    EXPECT_NEAR(after.r, 25, 3) << "the second camera shows only its background";
    EXPECT_NEAR(after.b, 51, 3);
}

TEST_F(GlRenderTest, LinearFogFadesDistantObjectsIntoTheFogColour) {
    Camera* cam = MakeCamera({0, 1, -10}, {0, 1, 0}, {0, 0, 0, 1});
    MakeSun({50, 30, 0});
    Primitive("Cube", {-1, 1, -8}, Color::Red());  // 2 units away
    Primitive("Cube", {1, 1, 0}, Color::Red());    // 10 units away
    RenderSettingsData& fog = RenderSettings::Get();
    fog.fog = true;
    fog.fogMode = FogMode::Linear;
    fog.fogColor = {1, 1, 1, 1};
    fog.fogStartDistance = 1;
    // Linear fog grows from 0 at distance 1 to full at distance 11. The sampled near face lies 1.5
    // units ahead of the camera, (1.5 - 1) / 10 = 5% fog; the far face lies 9.5 units ahead, (9.5
    // - 1) / 10 = 85%.
    fog.fogEndDistance = 11;
    auto shot = Frame();
    Rgb nearCube = PixelAt(*shot, cam->WorldToScreenPoint({-1, 1, -8.5f}));
    Rgb farCube = PixelAt(*shot, cam->WorldToScreenPoint({1, 1, -0.5f}));
    EXPECT_TRUE(Reddish(nearCube));
    EXPECT_GT(farCube.g, nearCube.g + 80) << "the far cube should be mostly fog";
    EXPECT_GT(farCube.b, 150);
    // The far cube is drawn again with fog off, to show that its pale colour came from the fog and
    // not from its material or the light.
    fog.fog = false;
    auto clear = Frame();
    EXPECT_TRUE(Reddish(PixelAt(*clear, cam->WorldToScreenPoint({1, 1, -0.5f}))));
}

TEST_F(GlRenderTest, OrthographicCameraKeepsSizesAcrossDepth) {
    auto* o = SceneObject::Create("Ortho");
    o->GetTransform()->SetPosition({0, 10, 0});
    // A pitch of 90 degrees turns the camera straight down, so height in the world is depth in the
    // picture and the cubes show their top faces.
    o->GetTransform()->SetEulerAngles({90, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    cam->backgroundColor = Color::Black();
    MakeSun({90, 0, 0});
    Primitive("Cube", {-2, 0, 0}, Color::Red());
    Primitive("Cube", {2, 5, 0}, Color::Green());  // nearer to the camera, same size on screen
    auto shot = Frame();
    // The orthographic size is half the view height, so 6 units fill 240 pixels and one unit is
    // 40. The red cube at x = -2 is then expected at 160 - 80 = 80.
    const float pxPerUnit = 240 / 6.f;
    Vector3 red = cam->WorldToScreenPoint({-2, 0.5f, 0});
    EXPECT_NEAR(red.x, 160 - 2 * pxPerUnit, 1);
    EXPECT_TRUE(Reddish(PixelAt(*shot, red)));
    // A unit cube reaches 0.5 units, or 20 pixels, from its centre. An offset of 0.4 units is 16
    // pixels and still inside; 0.6 units is 24 pixels and outside. The green cube, 5 units nearer,
    // must pass with the same offsets, which perspective would not allow.
    EXPECT_TRUE(Reddish(PixelAt(*shot, red + Vector3{0.4f * pxPerUnit, 0, 0})));
    EXPECT_FALSE(Reddish(PixelAt(*shot, red + Vector3{0.6f * pxPerUnit, 0, 0})));
    Vector3 green = cam->WorldToScreenPoint({2, 5.5f, 0});
    EXPECT_TRUE(Greenish(PixelAt(*shot, green + Vector3{0.4f * pxPerUnit, 0, 0})));
    EXPECT_FALSE(Greenish(PixelAt(*shot, green + Vector3{0.6f * pxPerUnit, 0, 0})));
}

// The camera blur as the game's blur component does it: reduce to an
// eighth, two cone passes, stretch back.
class TestBlur : public ImageEffect {
public:
    float blurSize = 0.5f;
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        // Made on first use and kept, so later frames reuse the same material.
        if (!mat) mat = Material::Create("Hidden/BlurBox");
        // For a source of 320 x 240 the small textures are 40 x 30, so one of their pixels covers
        // 8 x 8 pixels on screen. Much of the softening comes from this step.
        int w = src->Width() / 8, h = src->Height() / 8;
        RenderTexture* a = RenderTexture::GetTemporary(w, h);
        RenderTexture* b = RenderTexture::GetTemporary(w, h);
        mat->SetFloat("_Offset", 1);
        Graphics::Blit(src, a, mat.get());
        for (int i = 0; i < 2; ++i) {
            // With the default blurSize of 0.5 the two passes use offsets 0.5 and 1.0, so the
            // second pass reaches wider than the first.
            mat->SetFloat("_Offset", 0.5f + i * blurSize);
            Graphics::Blit(a, b, mat.get());
            // After the swap, a holds the newest result again and b is free to be written. A pass
            // thus avoids reading and writing the same texture, and the final blit can take a
            // however many passes ran.
            std::swap(a, b);
        }
        Graphics::Blit(a, dst);
        // The swaps may have exchanged the two pointers, but both textures are released, so which
        // name holds which does not matter.
        RenderTexture::ReleaseTemporary(a);
        RenderTexture::ReleaseTemporary(b);
    }
    std::shared_ptr<Material> mat;
};

// Counts the pixels of a row whose red is strictly between 20 and 235. In a picture of white on
// black these are the ones on a soft edge, since plain areas lie near 0 or 255.
int SoftPixelsOnRow(const Texture2D& t, int y) {
    int n = 0;
    for (int x = 0; x < t.Width(); ++x) {
        int v = PixelAt(t, x, y).r;
        n += v > 20 && v < 235;
    }
    return n;
}

TEST_F(GlRenderTest, BlurEffectSoftensHardEdges) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    // An unlit shader needs no sun and gives flat white, so soft pixels on the row can come only
    // from the edges of the quad.
    auto* quad = Primitive("Quad", {0, 0, 0}, Color::White(), "Unlit/Color");
    quad->GetTransform()->SetLocalScale({2, 2, 1});
    auto sharp = Frame();
    const int row = 120;
    // The row crosses two edges of the quad, the left and the right, so the limit allows two
    // in-between pixels at each.
    EXPECT_LE(SoftPixelsOnRow(*sharp, row), 4);
    auto* blur = cam->Owner()->AddComponent<TestBlur>();
    auto soft = Frame();
    EXPECT_GE(SoftPixelsOnRow(*soft, row), 12);
    // The middle of the quad stays bright and the corners dark.
    EXPECT_GT(PixelAt(*soft, 160, 120).r, 200);
    EXPECT_LT(PixelAt(*soft, 5, 5).r, 20);
    // Switching the effect off must bring the hard edges back, which also shows that the blur left
    // nothing behind in the scene.
    blur->SetEnabled(false);
    EXPECT_LE(SoftPixelsOnRow(*Frame(), row), 4);
}

TEST_F(GlRenderTest, ShadowStrengthDarkensTheGroundUnderAnObject) {
    Camera* cam = MakeCamera({0, 6, -6}, {0, 0, 0}, Color::Black());
    Light* sun = MakeSun({90, 0, 0});
    sun->shadows = LightShadows::Hard;
    Primitive("Plane", {0, 0, 0}, Color::White());
    Primitive("Cube", {0, 2, 0}, Color::Red());
    // A ground point in the cube's shadow that the camera sees past the cube.
    Vector3 ground{0, 0, 0.45f};
    sun->shadowStrength = 1;
    Rgb dark = PixelAt(*Frame(), cam->WorldToScreenPoint(ground));
    // The light still has shadows enabled, but at this strength they take away almost nothing. The
    // same ground point can so be compared with and without darkening while the rest of the scene
    // stays as it was.
    sun->shadowStrength = 0.001f;
    Rgb lit = PixelAt(*Frame(), cam->WorldToScreenPoint(ground));
    EXPECT_GT(lit.g, dark.g + 60);
    // Ground away from the cube shows what unshadowed light looks like; the shadowed point must
    // match it within 12 once the strength is near zero.
    Rgb open = PixelAt(*Frame(), cam->WorldToScreenPoint({3, 0, 3}));
    EXPECT_NEAR(open.g, lit.g, 12);
}

// The shadow map covers what the camera sees, yet a caster outside the
// view still darkens the ground in it: here a tall pillar off to the left
// under a low sun from the left.
TEST_F(GlRenderTest, ACasterOutOfViewStillShadowsTheGroundInView) {
    Camera* cam = MakeCamera({0, 6, -1}, {0, 0, 0}, Color::Black());
    // With a pitch of 40 and a yaw of 90 degrees the light travels towards +x. The pillar is 10
    // high, so its shadow is about 10 / tan(40) = 11.9 long and runs from x = -8 to nearly x = 4,
    // across the origin.
    Light* sun = MakeSun({40, 90, 0});
    sun->shadows = LightShadows::Soft;
    Primitive("Plane", {0, 0, 0}, Color::White());
    SceneObject* pillar = Primitive("Cube", {-8, 5, 0}, Color::Red());
    pillar->GetTransform()->SetLocalScale({1, 10, 1});
    auto shot = Frame();
    // A negative x is left of the screen's edge. This guards the setup: if the pillar were in
    // view, the test would no longer cover a caster outside it.
    ASSERT_LT(cam->WorldToScreenPoint({-8, 5, 0}).x, 0) << "the pillar is out of view";
    sun->shadowStrength = 1;
    shot = Frame();
    Rgb under = PixelAt(*shot, cam->WorldToScreenPoint({0, 0, 0}));
    // The pillar is one unit wide in z, so its shadow covers about -0.5 to 0.5 there, and a point
    // at z = 2 is clear of it.
    Rgb beside = PixelAt(*shot, cam->WorldToScreenPoint({0, 0, 2}));
    sun->shadowStrength = 0.001f;
    Rgb lit = PixelAt(*Frame(), cam->WorldToScreenPoint({0, 0, 0}));
    EXPECT_GT(lit.g, under.g + 60) << "the pillar's shadow falls across the middle";
    EXPECT_NEAR(beside.g, lit.g, 12) << "and not beside it";
}

TEST_F(GlRenderTest, OverlayQuadsAreDrawnOverTheScene) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    DrawList2D& list = Overlay2D::List();
    // Red and alpha are the two full bytes at the ends, so the value reads as opaque red from
    // either end.
    const uint32_t red = 0xff0000ffu;
    // Corners of a 100 x 50 rectangle starting at (10, 10), with texture coordinates from 0 to 1.
    // The indices below split it along the diagonal between corners 0 and 2.
    list.vertices = {{10, 10, 0, 0, red}, {110, 10, 1, 0, red}, {110, 60, 1, 1, red}, {10, 60, 0, 1, red}};
    list.indices = {0, 1, 2, 0, 2, 3};
    // One command for the whole quad, with a default texture handle and a default rectangle; its
    // last two numbers cover the six indices from 0 on.
    list.commands = {{TextureHandle{}, Rect{}, 0, 6}};
    auto shot = Frame();
    EXPECT_TRUE(Reddish(PixelAt(*shot, 50, 30)));
    EXPECT_FALSE(Reddish(PixelAt(*shot, 150, 100)));
    // Drawing a frame empties the shared list, so whatever should stay on screen must be added
    // again for the next frame.
    EXPECT_TRUE(Overlay2D::List().commands.empty());
}

TEST_F(GlRenderTest, RequestedScreenshotIsWrittenAsPng) {
    MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    MakeSun({50, 30, 0});
    Primitive("Plane", {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    Primitive("Cube", {-1, 0.5f, 0}, Color::Red());
    Primitive("Cylinder", {1, 1, 0}, Color::Green());
    auto path = std::filesystem::temp_directory_path() / "qr-render-test" / "shot.png";
    // A picture left by an earlier run would make the existence check below pass on its own.
    // Removing a file that is not there is no error.
    std::filesystem::remove(path);
    // The request is made first and carried out while the next frame runs, so the file must exist
    // as soon as that frame is over.
    Screenshot::Request(path.string());
    h.RunFrames(1);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageRgba img;
    std::string err;
    ASSERT_TRUE(DecodePng(bytes, img, err)) << err;
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    std::set<uint32_t> colours;
    // Looks at one pixel in 97, about 790 of the 76800. As 97 does not divide the width of 320,
    // the samples move across the columns instead of staying in a few.
    for (size_t i = 0; i < img.pixels.size(); i += 4 * 97)
        colours.insert(img.pixels[i] | img.pixels[i + 1] << 8 | img.pixels[i + 2] << 16);
    EXPECT_GT(colours.size(), 3u) << "the picture should not be blank";
    EXPECT_TRUE(h.log.Contains("Screenshot written to"));
}

TEST_F(GlRenderTest, CameraDrawsIntoItsTargetTexture) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    // The target has another size and shape than the window, so the checks below also catch a
    // picture drawn with the window's dimensions: the cube is expected at (32, 16), the middle of
    // 64 x 32.
    cam->targetTexture = RenderTexture::Create(64, 32);
    Primitive("Cube", {0, 0, 0}, Color::Green(), "Unlit/Color");
    auto screen = Frame();
    EXPECT_LT(PixelAt(*screen, 160, 120).g, 10) << "the screen stays black";
    auto tex = cam->targetTexture->ReadPixels();
    ASSERT_EQ(tex->Width(), 64);
    EXPECT_TRUE(Greenish(PixelAt(*tex, 32, 16)));
    // The corner is outside the cube and shows the camera's blue clear, so the clear went into the
    // texture as well.
    EXPECT_TRUE(Bluish(PixelAt(*tex, 1, 1)));
}

TEST_F(GlRenderTest, EveryBuiltInShaderCompilesUnderLightsFogAndShadows) {
    Camera* cam = MakeCamera({0, 4, -9}, {0, 0, 0}, {0.2f, 0.2f, 0.25f, 1});
    Light* sun = MakeSun({60, 20, 0});
    sun->shadows = LightShadows::Soft;
    for (int i = 0; i < 10; ++i) {  // more point lights than are shaded per pixel
        auto* p = SceneObject::Create("Point");
        p->GetTransform()->SetPosition({-4.f + i, 1.5f, -1});
        auto* l = p->AddComponent<Light>();
        l->range = 3;
    }
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogMode = FogMode::ExponentialSquared;
    Primitive("Plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The list comes from the engine, so a shader added to it is covered here without changing the
    // test.
    auto names = Shader::Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Lays the objects out in rows of eight and alternates two shapes. For i = 9 that is
        // column 1 of row 1: x = -5 + 1.4 = -3.6 and z = 1.6 - 1 = 0.6.
        auto* o = Primitive(i % 2 ? "Sphere" : "Cube", {-5.f + (i % 8) * 1.4f, 0.6f, (i / 8) * 1.6f - 1}, {0.8f, 0.6f, 0.3f},
                            names[i]);
        o->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor("_TintColor", {1, 0.8f, 0.4f, 0.8f});
    }
    auto* fx = SceneObject::Create("Sparks");
    fx->GetTransform()->SetPosition({0, 2, 2});
    fx->AddComponent<ParticleSystem>();
    // Thirty frames give the particle system time to put out particles before the picture is
    // taken.
    h.RunFrames(30);
    auto shot = Frame();
    // Shader trouble is looked for in the log: a line containing "error", in lower case, fails the
    // test and is printed with the failure.
    for (const std::string& line : h.log.Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    std::set<uint32_t> colours;
    for (size_t k = 0; k < shot->Pixels().size(); k += 4 * 13)
        colours.insert(shot->Pixels()[k] | shot->Pixels()[k + 1] << 8 | shot->Pixels()[k + 2] << 16);
    EXPECT_GT(colours.size(), 50u);
    // Each shader has an object of its own and the plane comes on top, so there must be more draws
    // than shader names. A shader skipped without a log line would lower the count.
    EXPECT_GT(render->Stats().drawCalls, static_cast<int>(names.size()));
    (void)cam;
}

TEST_F(GlRenderTest, BorderLineFollowsTheLineValue) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    auto* wall = Primitive("Quad", {0, 0, 0}, {0.2f, 0.2f, 0.3f}, "Custom/BorderLine");
    wall->GetTransform()->SetLocalScale({2, 2, 1});
    auto mat = wall->GetComponent<MeshRenderer>()->GetMaterial();
    mat->SetColor("_LineColor", Color::Green());
    // The quad is scaled to reach from x = -1 to 1, so 0.98 is just inside its right edge, where
    // the line is drawn.
    Vector3 edge = cam->WorldToScreenPoint({0.98f, 0, 0});
    Vector3 middle = cam->WorldToScreenPoint({0, 0, 0});
    auto lined = Frame();
    EXPECT_TRUE(Greenish(PixelAt(*lined, edge)));
    EXPECT_FALSE(Greenish(PixelAt(*lined, middle)));
    mat->SetFloat("_Line", 0);
    EXPECT_FALSE(Greenish(PixelAt(*Frame(), edge)));
}

// A colour box's three looks: its edge line fades with "_Line", its glow
// with the alpha of "_TintColor", and a new main colour shows at once.
TEST_F(GlRenderTest, BoxLineGlowAndColourFollowTheirProperties) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    auto* line = Primitive("Quad", {0, 0, 0}, Color::White(), "Custom/LineOnly");
    line->GetTransform()->SetLocalScale({2, 2, 1});
    auto lineMat = line->GetComponent<MeshRenderer>()->GetMaterial();
    lineMat->SetColor("_LineColor", Color::White());
    const Vector3 edge = cam->WorldToScreenPoint({0.98f, 0, 0});
    // The sum runs from 0 to 765, so the 600 asked for below means close to full white. A full
    // yellow reaches 510 at most, which is why the glow is compared with its own dimmer states.
    auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    int seen[3];
    const float values[3] = {1.f, 0.5f, 0.f};
    for (int i = 0; i < 3; ++i) {
        lineMat->SetFloat("_Line", values[i]);
        seen[i] = brightness(PixelAt(*Frame(), edge));
    }
    EXPECT_GT(seen[0], 600) << "a full line";
    EXPECT_LT(seen[1], seen[0] - 150) << "half faded";
    EXPECT_GT(seen[1], seen[2] + 150);
    EXPECT_LT(seen[2], 30) << "gone";
    // Removed at once, because the next quad stands in the same place and the two would otherwise
    // be mixed in the samples.
    SceneObject::DestroyImmediate(line);

    auto* glow = Primitive("Quad", {0, 0, 0}, Color::White(), "Custom/Glow");
    auto glowMat = glow->GetComponent<MeshRenderer>()->GetMaterial();
    const Vector3 middle = cam->WorldToScreenPoint({0, 0, 0});
    glowMat->SetColor("_TintColor", {1, 1, 0, 0.9f});
    const int lit = brightness(PixelAt(*Frame(), middle));
    glowMat->SetColor("_TintColor", {1, 1, 0, 0.3f});
    const int dim = brightness(PixelAt(*Frame(), middle));
    glowMat->SetColor("_TintColor", {1, 1, 0, 0});
    const int off = brightness(PixelAt(*Frame(), middle));
    EXPECT_GT(lit, dim + 100) << "the glow fades with its alpha";
    EXPECT_GT(dim, off + 50);
    EXPECT_LT(off, 30);
    SceneObject::DestroyImmediate(glow);

    // The earlier looks were checked without a light in the scene; the diffuse box needs one to
    // show its colour.
    MakeSun({30, 20, 0});
    auto* box = Primitive("Quad", {0, 0, 0}, Color::Red(), "Transparent/Diffuse");
    auto boxMat = box->GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_TRUE(Reddish(PixelAt(*Frame(), middle)));
    // Set on the live material between two frames, so the next picture must already use it. Yellow
    // needs both red and green above 60 and blue below half of green.
    boxMat->SetMainColor({1, 1, 0, 1});  // red + green after a merge
    Rgb merged = PixelAt(*Frame(), middle);
    EXPECT_GT(merged.g, 60) << "yellow, not red";
    EXPECT_GT(merged.r, 60);
    EXPECT_LT(merged.b, merged.g / 2);
}

// The fades the enemies rely on reach the screen: the invisible body's
// "_Fresnel_Mul", the dissolving body's "_Alpha_Slider" and the glow's
// "_TintColor" alpha each take the object from shown to gone.
TEST_F(GlRenderTest, FresnelDissolveAndTintAlphaFadeObjectsOut) {
    Camera* cam = MakeCamera({0, 2, -6}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.1f, 1});
    MakeSun({50, 30, 0});
    struct Case {
        const char* shader;
        const char* property;
        bool colour;  // the property is a colour whose alpha fades
        Color tint;
    };
    const Case cases[] = {{"Custom/Fresnel", "_Fresnel_Mul", false, Color::Red()},
                          {"Custom/Enemy", "_Alpha_Slider", false, Color::Red()},
                          {"Custom/Glow", "_TintColor", true, {1, 0.1f, 0.1f, 1}}};
    for (const Case& c : cases) {
        SceneObject* o = Primitive("Sphere", {0, 0.5f, 0}, c.tint, c.shader);
        o->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        auto mat = o->GetComponent<MeshRenderer>()->GetMaterial();
        // The colour property starts with a full alpha, set here. The two float properties start
        // from the material's own values, so their shown state relies on those defaults.
        if (c.colour) mat->SetColor(c.property, c.tint);
        const Vector3 centre = cam->WorldToScreenPoint({0, 0.5f, 0});
        EXPECT_TRUE(Reddish(PixelAt(*Frame(), centre))) << c.shader << " shown";
        // Takes away only the alpha and keeps the tint, so the object has to disappear by fading
        // and not by turning black.
        if (c.colour) mat->SetColor(c.property, {c.tint.r, c.tint.g, c.tint.b, 0});
        else mat->SetFloat(c.property, 0);
        const Rgb gone = PixelAt(*Frame(), centre);
        // The background is 0.1 * 255 = 25.5 in each channel; a faded sphere must match it within
        // 6, so a dark silhouette would fail as well.
        EXPECT_NEAR(gone.r, 25, 6) << c.shader << " " << c.property << " at 0 shows the background";
        EXPECT_NEAR(gone.g, 25, 6) << c.shader;
        SceneObject::DestroyImmediate(o);
    }
}

}  // namespace

namespace {

// A captured frame holds what GL was asked to draw: the camera's clear, one
// instanced draw per material and mesh (the three red cubes in one), the
// shadow pass first, the programs' sources and their uniform values; the
// file form reads back the same, and damage reads as nothing.
TEST_F(GlRenderTest, ACapturedFrameHoldsItsClearsDrawsAndProgramsAndSurvivesTheFile) {
    MakeCamera({0, 3, -7}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    Light* sun = MakeSun({50, 30, 0});
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1;
    Primitive("Plane", {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    auto red = Material::Create("Diffuse");
    red->SetColor("_Color", Color::Red());
    // All three cubes are given the same material object, which lets them share one instanced
    // draw. With the separate materials they start with, they would not be one batch.
    for (float x : {-2.f, 0.f, 2.f}) Primitive("Cube", {x, 0.5f, 0}, Color::Red())->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
    h.RunFrames(1);
    auto frame = std::make_shared<DrawListExport>();
    // The capture is asked for before the frame it should record, and the object stays incomplete
    // until that frame has run. The test reads it after Present().
    render->CaptureNextFrame(frame);
    EXPECT_FALSE(frame->complete) << "filled by the next frame";
    h.RunFrames(1);
    render->Present();
    ASSERT_TRUE(frame->complete);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 240);

    int shadowDraws = 0, screenDraws = 0, screenClears = 0, redInstances = 0;
    for (const DrawListExport::Command& c : frame->commands) {
        if (c.clear) {
            // A negative target means the screen, and the condition counts as 0 or 1, so this adds
            // up the screen clears that include colour.
            screenClears += c.target < 0 && (c.clearMask & 0x4000);  // GL_COLOR_BUFFER_BIT
            continue;
        }
        ASSERT_GE(c.program, 0);
        (c.target < 0 ? screenDraws : shadowDraws) += 1;
        // The red material is recognised by its colour uniform, and the instances of its draws are
        // added up. The sum would be 3 for three single draws too; the count of two screen draws
        // below is what proves they were joined.
        for (const auto& u : c.uniforms)
            if (u.name == "uColor" && u.f.size() == 4 && u.f[0] > 0.9f && u.f[1] < 0.1f) redInstances += c.instances;
    }
    EXPECT_EQ(screenDraws, render->Stats().drawCalls);
    EXPECT_EQ(screenDraws, 2) << "the plane, then the three cubes in one draw";
    EXPECT_GE(shadowDraws, 1);
    EXPECT_GE(screenClears, 1);
    EXPECT_EQ(redInstances, 3);
    EXPECT_EQ(frame->DrawCount(), screenDraws + shadowDraws);
    for (const auto& p : frame->programs) EXPECT_NE(p.vertex.find("#version"), std::string::npos);
    ASSERT_FALSE(frame->targets.empty()) << "the shadow map";
    EXPECT_GE(frame->targets[0].depthTexture, 0);

    // The process id keeps test processes running at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("qr-capture-" + std::to_string(::getpid()) + ".qrdl");
    ASSERT_TRUE(frame->Save(path.string()));
    auto back = DrawListExport::Load(path.string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->commands.size(), frame->commands.size());
    EXPECT_EQ(back->buffers.size(), frame->buffers.size());
    EXPECT_EQ(back->programs[0].fragment, frame->programs[0].fragment);
    EXPECT_EQ(back->commands.back().uniforms.size(), frame->commands.back().uniforms.size());
    // Cut short, or not a capture at all: nothing.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    EXPECT_FALSE(DrawListExport::Load(path.string()).has_value());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load below.
    std::ofstream(path) << "not a frame";
    EXPECT_FALSE(DrawListExport::Load(path.string()).has_value());
    std::filesystem::remove(path);
    EXPECT_FALSE(DrawListExport::Load(path.string()).has_value());
}

// The next frame as the backend drew it.
std::shared_ptr<DrawListExport> CaptureFrame(testing_support::EngineHarness& h, RenderSystem& render) {
    auto frame = std::make_shared<DrawListExport>();
    render.CaptureNextFrame(frame);
    h.RunFrames(1);
    render.Present();
    return frame;
}

// A backdrop camera (below everything, no layers) clears the screen for
// screens without a 3D camera. Under a level camera that clears the whole
// screen again its clear would be wiped unseen, so it is left out; where
// the level camera covers only part of the screen the backdrop shows.
TEST_F(GlRenderTest, ABackdropClearIsLeftOutOnlyWhenALaterCameraClearsTheWholeScreen) {
    struct Case {
        const char* what;
        Rect levelRect;
        int screenClears;
        bool backdropSeen;  // at the right edge
    };
    const Case cases[] = {{"a full-screen level camera", {0, 0, 1, 1}, 1, false},
                          {"a level camera on the left half", {0, 0, 0.5f, 1}, 2, true}};
    Camera* backdrop = MakeCamera({0, 0, -5}, {0, 0, 0}, Color{1, 0, 1, 1});
    backdrop->depth = -100;
    // With an empty culling mask this camera draws no objects, so its clear is the one thing it
    // adds to the screen. Depth -100 places it before the level camera.
    backdrop->cullingMask = 0;
    Camera* level = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    for (const Case& c : cases) {
        level->rect = c.levelRect;
        h.RunFrames(1);
        auto frame = CaptureFrame(h, *render);
        ASSERT_TRUE(frame->complete) << c.what;
        int screenClears = 0;
        // Counts colour clears of the screen: one is expected when the level camera covers
        // everything, two when it covers the left half.
        for (const auto& cmd : frame->commands) screenClears += cmd.clear && cmd.target < 0 && (cmd.clearMask & 0x4000);
        EXPECT_EQ(screenClears, c.screenClears) << c.what;
        Rgb right = PixelAt(*Frame(), 310, 120);
        // Tests for magenta and compares the answer with the expected one, so the check works both
        // ways: x = 310 must show the backdrop under the half-width camera and must not under the
        // full one.
        EXPECT_EQ(right.r > 200 && right.b > 200 && right.g < 60, c.backdropSeen) << c.what;
        EXPECT_LT(PixelAt(*Frame(), 10, 120).r, 30) << c.what << ": the level camera's own clear";
    }
}

// The sun's depth map holds the faces each caster's material draws: a
// back-face culled pass, its winding turned for a mirrored caster, which
// still shadows the ground as the plain one does.
TEST_F(GlRenderTest, ShadowCastersAreDrawnWithTheirMaterialsCullingAndWinding) {
    Camera* cam = MakeCamera({0, 6, -6}, {0, 0, 0}, Color::Black());
    Light* sun = MakeSun({90, 0, 0});
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1;
    Primitive("Plane", {0, 0, 0}, Color::White());
    SceneObject* cube = Primitive("Cube", {0, 2, 0}, Color::Red());
    const Vector3 ground{0, 0, 0.45f};
    // The second round mirrors the same cube in x. Its outline on the ground is unchanged, so the
    // same points can be sampled in both rounds.
    for (float sx : {1.f, -1.f}) {
        cube->GetTransform()->SetLocalScale({sx, 1, 1});
        h.RunFrames(1);
        auto frame = CaptureFrame(h, *render);
        ASSERT_TRUE(frame->complete);
        int shadowDraws = 0;
        for (const auto& c : frame->commands) {
            // Leaves the draws into a texture, which in this scene is the shadow map.
            if (c.clear || c.target < 0) continue;
            ++shadowDraws;
            EXPECT_TRUE(c.state.cull) << "scale x " << sx;
            EXPECT_EQ(c.state.cullFace, 0x0405);  // GL_BACK
            // Picks out the cube: 6 faces of 2 triangles make 36 indices, which sets it apart from
            // the plane. Its winding must follow the sign of the scale, or back-face culling would
            // keep the wrong side.
            if (c.instances == 1 && c.count == 36)
                EXPECT_EQ(c.state.frontFace, sx < 0 ? 0x0901 : 0x0900) << "GL_CCW when mirrored, else GL_CW";
        }
        EXPECT_GE(shadowDraws, 1);
        Rgb dark = PixelAt(*Frame(), cam->WorldToScreenPoint(ground));
        Rgb open = PixelAt(*Frame(), cam->WorldToScreenPoint({3, 0, 3}));
        EXPECT_GT(open.g, dark.g + 60) << "scale x " << sx << ": the cube shadows the ground";
    }
}

// Vertex colours multiply the material's colour; a mesh whose colours are
// all white (every primitive) is drawn by the program without them, a mesh
// with colours of its own by the one with them, and shows them.
TEST_F(GlRenderTest, OnlyMeshesWithColoursOfTheirOwnTakeTheVertexColourProgram) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    SceneObject* white = Primitive("Cube", {-1.2f, 0, 0}, Color::White(), "Unlit/Color");
    SceneObject* tinted = Primitive("Cube", {1.2f, 0, 0}, Color::White(), "Unlit/Color");
    // The colours go into a copy, because the white cube beside it uses the built-in mesh and must
    // keep its white vertices.
    auto mesh = Mesh::Find("Cube")->Clone();
    // Gives one colour for each vertex, and the mesh is then marked as changed so that the edit is
    // taken up.
    mesh->colors.assign(mesh->vertices.size(), Color32(40, 220, 40, 255));
    mesh->MarkChanged();
    tinted->GetComponent<MeshFilter>()->mesh = mesh;
    h.RunFrames(1);
    auto frame = CaptureFrame(h, *render);
    ASSERT_TRUE(frame->complete);
    // Collects whether the cubes' programs define vertex colours. Both values must turn up, so the
    // test fails if the two cubes share one program, whichever it is.
    std::set<bool> colourPrograms;
    for (const auto& c : frame->commands)
        if (!c.clear && c.target < 0 && c.count == 36)
            colourPrograms.insert(frame->programs[c.program].fragment.find("#define VERTEX_COLORS") != std::string::npos);
    EXPECT_EQ(colourPrograms, (std::set<bool>{false, true})) << "one cube with, one without";
    auto shot = Frame();
    Rgb w = PixelAt(*shot, cam->WorldToScreenPoint(white->GetTransform()->Position()));
    Rgb t = PixelAt(*shot, cam->WorldToScreenPoint(tinted->GetTransform()->Position()));
    EXPECT_GT(w.r, 200);
    EXPECT_GT(w.g, 200);
    EXPECT_TRUE(Greenish(t)) << t.r << " " << t.g << " " << t.b;
}

// Opaque surfaces of one program go out nearest first, whatever order
// their materials were made in: what lies behind them then fails the
// depth test before it is shaded. Moving the camera round turns the order.
TEST_F(GlRenderTest, OpaqueDrawsOfOneProgramGoNearestFirst) {
    Camera* cam = MakeCamera({0, 1, -6}, {0, 0, 0}, Color::Black());
    MakeSun({50, 30, 0});
    // Made first but farther away: from the camera at z = -6 the red cube is 9 units off along z
    // and the green one 4. Drawing in order of creation would put red first and fail the first
    // check.
    Primitive("Cube", {0, 0, 3}, Color::Red());
    Primitive("Cube", {0.5f, 0, -2}, Color::Green());
    // Captures a frame and names the first screen draw that carries a colour: 'r' if its red is
    // above 0.5, else 'g', and '?' if there is none, which fails either comparison.
    auto firstDrawn = [&] {
        auto frame = CaptureFrame(h, *render);
        for (const auto& c : frame->commands)
            if (!c.clear && c.target < 0)
                for (const auto& u : c.uniforms)
                    if (u.name == "uColor" && u.f.size() == 4) return u.f[0] > 0.5f ? 'r' : 'g';
        return '?';
    };
    h.RunFrames(1);
    EXPECT_EQ(firstDrawn(), 'g') << "the green cube is nearer";
    // From z = 9 the red cube is 6 units away along z and the green one 11, so the order must turn
    // round. The camera is moved before LookAt, since the direction depends on where it stands.
    cam->GetTransform()->SetPosition({0, 1, 9});
    cam->GetTransform()->LookAt({0, 0, 0});
    h.RunFrames(1);
    EXPECT_EQ(firstDrawn(), 'r') << "from the other side the red one is";
}

}  // namespace
