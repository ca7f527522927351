// The null backend: nothing is drawn, but cameras, hooks, effects and
// screenshots behave as with a window.
#include "engine/render/RenderSystem.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SystemInfo.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

// Hook and Effect are built by AddComponent without arguments, so they have no way to reach the
// fixture and write to this shared list. It outlives a test, which is why SetUp clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

class Hook : public Component, public PostRenderHook {
public:
    void OnPostRender(Camera& cam) override { Calls().push_back("post " + cam.Owner()->Name()); }
};

// Records the source width and the kind of target: a null dst means the final output, anything
// else an intermediate target. The Blit hands the picture on to the next effect in the chain.
class Effect : public ImageEffect {
public:
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        Calls().push_back("effect " + Owner()->Name() + " " + std::to_string(src->Width()) + (dst ? " temp" : " final"));
        Graphics::Blit(src, dst);
    }
};

class NullRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        render = RenderSystem::CreateNull(640, 360);
        h.engine.AddSystem(render.get());
    }
    // render is declared after h and so is destroyed before it; the engine must let go of the
    // system first, or it would keep a dangling pointer.
    void TearDown() override { h.engine.RemoveSystem(render.get()); }
    Camera* Make(const std::string& name, float depth) {
        auto* c = SceneObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    testing_support::EngineHarness h;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(NullRenderTest, NeverStartsSdlVideoAndReportsANullDevice) {
    EXPECT_TRUE(render->IsNull());
    // A mask of 0 means the SDL video subsystem was not started, so this backend needs no display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Null Device");
    EXPECT_EQ(RenderSystem::Current(), render.get());
}

TEST_F(NullRenderTest, HooksAndEffectsRunPerCameraInDepthOrder) {
    Camera* ui = Make("UI", 10);
    ui->Owner()->AddComponent<Hook>();
    Camera* world = Make("World", 0);
    world->Owner()->AddComponent<Hook>();
    world->Owner()->AddComponent<Effect>();
    world->Owner()->AddComponent<Effect>();
    h.RunFrames(1);
    // UI is created first but has depth 10, so World with depth 0 runs before it. Within a camera
    // the hook comes before the effects, and of two effects the first writes to a temporary and
    // the last to the final output.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"post World", "effect World 640 temp", "effect World 640 final", "post UI"}));
    EXPECT_EQ(render->Stats().cameras, 2);
    Calls().clear();
    // A disabled camera takes its hook and effects out of the frame with it.
    world->SetEnabled(false);
    h.RunFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"post UI"}));
}

TEST_F(NullRenderTest, OverlayIsClearedEachFrame) {
    // Filled by hand, as nothing else draws an overlay here; the frame has to empty both lists or
    // they would grow from frame to frame.
    Overlay2D::List().vertices.push_back({});
    Overlay2D::List().commands.push_back({});
    h.RunFrames(1);
    EXPECT_TRUE(Overlay2D::List().vertices.empty());
    EXPECT_TRUE(Overlay2D::List().commands.empty());
}

TEST_F(NullRenderTest, ScreenshotsAreBlackPicturesOfTheScreenSize) {
    auto tex = Screenshot::Capture();
    EXPECT_EQ(tex->Width(), 640);
    EXPECT_EQ(tex->Height(), 360);
    // Pixels are four bytes each: byte 0 is red, byte 3 is alpha, so the black is opaque.
    EXPECT_EQ(tex->Pixels()[0], 0);
    EXPECT_EQ(tex->Pixels()[3], 255);
    auto path = std::filesystem::temp_directory_path() / "qr-null-shot" / "a.png";
    // A file left by an earlier run would make the last check pass without a new picture being
    // written.
    std::filesystem::remove(path);
    // A request just waits; the file is written during the next frame.
    Screenshot::Request(path.string());
    EXPECT_TRUE(Screenshot::Pending());
    h.RunFrames(1);
    EXPECT_FALSE(Screenshot::Pending());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(NullRenderTest, UnwritableScreenshotPathIsLogged) {
    // Linux lets nobody create folders under /proc, so this write fails even when the tests run as
    // root.
    Screenshot::Request("/proc/no-such-dir/shot.png");
    h.RunFrames(1);
    EXPECT_TRUE(h.log.Contains("error: Cannot write /proc/no-such-dir/shot.png"));
}

TEST_F(NullRenderTest, TemporaryTargetsAreReusedBySize) {
    RenderTexture* a = RenderTexture::GetTemporary(32, 16);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
    // The target from the line above has not been released, so a second one of the same size has
    // to be made.
    EXPECT_NE(RenderTexture::GetTemporary(32, 16), a) << "a target in use is not handed out twice";
    h.RunFrames(1);  // the frame's end reclaims them
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
}

}  // namespace
