// The same screen as WidgetRenderTest, drawn by the OpenGL backend on SDL's
// offscreen driver: the picture must agree with the reference rasteriser.
#include "CpuRaster2D.h"
#include "TestScreen.h"
#include "WidgetTestKit.h"

#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

// Window creation can fail, so it happens in SetUp(), where a fatal assertion is allowed and keeps
// the test body from running. GoogleTest does not permit one in a constructor.
class WidgetGlRender : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        o.frameCap = 0;
        o.resizable = false;
        render = RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());
        h.AddTemplate("UI/UI_Test", widget_test::kTestScreen);
        screen = SceneObject::Instantiate(h.engine.LoadTemplate("UI/UI_Test"), root->GetTransform());
    }
    void TearDown() override {
        // The engine lives in the base class and outlasts this fixture's members, so it has to let
        // go of the renderer before the renderer is destroyed. TearDown() also runs after a failed
        // SetUp(), when there is no renderer to remove.
        if (render) h.engine.RemoveSystem(render.get());
    }
    // Draws one frame both ways: the overlay through the CPU rasteriser
    // (taken before the renderer clears it) and the GL picture.
    void Frame() {
        h.engine.RunFrames(1);  // settles the screen size and lays out
        widgets.Layout();
        // A list of the test's own, so drawing into it leaves the overlay that the renderer will
        // use untouched.
        DrawList2D list;
        widgets.Draw(list);
        cpu = widget_test::CpuRaster2D(1280, 720);
        cpu.Draw(list);
        h.engine.RunFrames(1);
        auto shot = Screenshot::Capture();
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->Width(), 1280);
        // Wrapping the GL pixels in the same raster type lets both pictures be measured by the
        // same Mean() and CountDiffering().
        gl = widget_test::CpuRaster2D::FromPixels(shot->Width(), shot->Height(), shot->Pixels());
    }
    // Builds the rect from the opposite corners 0 and 2, which describes a widget fully only while
    // it is not rotated.
    Rect ScreenRect(const std::string& path) const {
        Widget* w = screen->GetTransform()->Find(path)->Owner()->GetComponent<Widget>();
        Vector2 c[4];
        w->ScreenCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    std::unique_ptr<RenderSystem> render;
    SceneObject* screen = nullptr;
    widget_test::CpuRaster2D cpu{1, 1}, gl{1, 1};
};

TEST_F(WidgetGlRender, TheGLPictureMatchesTheReferenceRasteriser) {
    Frame();
    const Color bg{0.1f, 0.1f, 0.2f, 1};
    struct Region {
        const char* what;
        Rect r;
    };
    Rect line = ScreenRect("line"), btn = ScreenRect("StartBtn");
    // Regions of one colour, set in by 2 pixels on each side so that blended edges and the seam in
    // the middle of the line stay out of the mean.
    const Region flat[] = {
        {"backdrop", {0, 0, 200, 100}},
        {"filled half of the line", {line.x + 2, line.y + 2, line.width / 2 - 4, line.height - 4}},
        {"empty half of the line", {line.x + line.width / 2 + 2, line.y + 2, line.width / 2 - 4, line.height - 4}},
        {"button edge", {btn.x + 2, btn.y + 2, 20, btn.height - 4}},
    };
    for (const Region& g : flat) {
        Color a = cpu.Mean(g.r), b = gl.Mean(g.r);
        EXPECT_NEAR(a.r, b.r, 0.02f) << g.what;
        EXPECT_NEAR(a.g, b.g, 0.02f) << g.what;
        EXPECT_NEAR(a.b, b.b, 0.02f) << g.what;
    }
    for (const char* name : {"title_en", "title_zh", "title_ja", "StartBtn/caption"}) {
        Rect r = ScreenRect(name);
        Rect wider{r.x - 3, r.y - 3, r.width + 6, r.height + 6};
        // The caption lies on the button, so its ink must be told apart from the button's blue and
        // not from the backdrop.
        Color under = std::string(name) == "StartBtn/caption" ? Color{0.2f, 0.5f, 0.9f, 1} : bg;
        int a = cpu.CountDiffering(wider, under, 0.3f), b = gl.CountDiffering(wider, under, 0.3f);
        // Without this, two pictures with no text at all would agree with each other and pass the
        // comparison below.
        EXPECT_GT(b, 100) << name;
        // Glyph edges may be blended differently, so the amount of ink is compared and not single
        // pixels. With 400 pixels in the reference, the allowed difference is 0.1 * 400 + 10 = 50.
        EXPECT_NEAR(static_cast<float>(b), static_cast<float>(a), 0.1f * static_cast<float>(a) + 10) << name;
    }
}

}  // namespace
