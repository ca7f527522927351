// A screen built from its JSON template, drawn through the overlay list by
// the reference CPU rasteriser and checked by content.
#include "CpuRaster2D.h"
#include "TestScreen.h"
#include "WidgetTestKit.h"

#include "engine/render/Overlay2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

using namespace engine;

namespace {

// The constructor builds the screen, runs one frame and rasterises it once, so tests that change
// nothing can read that picture directly. A test that alters the screen must run another frame and
// draw into a new raster, because the first one keeps the old picture.
class WidgetRender : public widget_test::WidgetTest {
protected:
    WidgetRender() {
        h.AddTemplate("UI/UI_Test", widget_test::kTestScreen);
        SceneObject* tpl = h.engine.LoadTemplate("UI/UI_Test");
        screen = SceneObject::Instantiate(tpl, root->GetTransform());
        Frames();
        // The overlay list still holds the frame's geometry here, since this fixture adds no
        // renderer that would clear it.
        raster.Draw(Overlay2D::List());
    }
    Rect ScreenRect(const std::string& path) const {
        Widget* w = screen->GetTransform()->Find(path)->Owner()->GetComponent<Widget>();
        Vector2 c[4];
        w->ScreenCorners(c);
        // Opposite corners give position and size; this holds for widgets that are not rotated.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static void ExpectColor(Color got, Color want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 0.03f) << what;
        EXPECT_NEAR(got.g, want.g, 0.03f) << what;
        EXPECT_NEAR(got.b, want.b, 0.03f) << what;
    }
    SceneObject* screen = nullptr;
    widget_test::CpuRaster2D raster{1280, 720};
    const Color bg{0.1f, 0.1f, 0.2f, 1};
};

TEST_F(WidgetRender, LabelsInEnglishChineseAndJapaneseLeaveWhiteInkInsideTheirRects) {
    ExpectColor(raster.Mean({0, 0, 200, 100}), bg, "backdrop");
    for (const char* name : {"title_en", "title_zh", "title_ja"}) {
        Rect r = ScreenRect(name);
        EXPECT_GT(r.width, 150) << name;
        int ink = raster.CountDiffering(r, bg, 0.3f);
        EXPECT_GT(ink, 400) << name;
        // Nothing of the label outside its rect (a little slack for antialiasing).
        Rect wider{r.x - 2, r.y - 2, r.width + 4, r.height + 4};
        // The band has the same height as the label's rect but runs across the whole screen. Ink
        // spilling out to the left or right would be counted in the band and not in the narrower
        // rect, and the two counts would differ.
        Rect band{0, r.y - 2, 1280, r.height + 4};
        EXPECT_EQ(raster.CountDiffering(band, bg, 0.3f), raster.CountDiffering(wider, bg, 0.3f)) << name;
        // The brightest ink is white.
        int white = 0;
        // Counts the fully covered pixels: blended glyph edges fall between the dark backdrop and
        // white, and stay under the 0.95 limit.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (raster.At(x, y).r > 0.95f && raster.At(x, y).b > 0.95f) ++white;
        EXPECT_GT(white, 50) << name;
    }
    // Chinese and Japanese lines are not the same picture (no missing-glyph boxes).
    Rect zh = ScreenRect("title_zh"), ja = ScreenRect("title_ja");
    EXPECT_NE(raster.CountDiffering(zh, bg, 0.3f), raster.CountDiffering(ja, bg, 0.3f));
}

TEST_F(WidgetRender, AHalfFilledSpriteCoversOnlyItsLeftHalf) {
    Rect r = ScreenRect("line");
    // The 2-pixel inset keeps the outer edge and the boundary between the halves out of the mean,
    // where blended pixels would shift the colour.
    ExpectColor(raster.Mean({r.x + 2, r.y + 2, r.width / 2 - 4, r.height - 4}), {1, 0.8f, 0, 1}, "filled half");
    ExpectColor(raster.Mean({r.x + r.width / 2 + 2, r.y + 2, r.width / 2 - 4, r.height - 4}), bg, "empty half");

    screen->GetTransform()->Find("line")->Owner()->GetComponent<Sprite>()->SetFillAmount(1);
    // The new fill amount reaches the overlay list when a frame rebuilds it.
    Frames();
    widget_test::CpuRaster2D again(1280, 720);
    again.Draw(Overlay2D::List());
    ExpectColor(again.Mean({r.x + r.width / 2 + 2, r.y + 2, r.width / 2 - 4, r.height - 4}), {1, 0.8f, 0, 1},
                "filled to the end");
}

TEST_F(WidgetRender, TheButtonDrawsItsSpriteWithItsCaptionOnTop) {
    Rect b = ScreenRect("StartBtn");
    EXPECT_NEAR(b.width, 300, 0.5f);
    // A strip of 20 pixels at the left end, clear of the caption, so the mean is the sprite's
    // colour alone.
    ExpectColor(raster.Mean({b.x + 2, b.y + 2, 20, b.height - 4}), {0.2f, 0.5f, 0.9f, 1}, "button edge");
    Rect caption = ScreenRect("StartBtn/caption");
    EXPECT_GT(raster.CountDiffering(caption, {0.2f, 0.5f, 0.9f, 1}, 0.3f), 100) << "caption ink over the button";
    // The rects from ScreenRect() are in screen pixels, the same space the pointer query takes, so
    // no conversion is needed.
    EXPECT_TRUE(WidgetSystem::IsPointerOverUI(b.Center()));
    EXPECT_FALSE(WidgetSystem::IsPointerOverUI({b.x + b.width / 2, b.y - 150})) << "the backdrop is not touchable";
}

TEST_F(WidgetRender, TheWholeScreenFadesWithItsPanel) {
    screen->GetComponent<Panel>()->SetAlpha(0.5f);
    Frames();
    widget_test::CpuRaster2D half(1280, 720);
    half.Draw(Overlay2D::List());
    // Half of the backdrop over black: 0.1 becomes 0.05 and the blue 0.2 becomes 0.1. The backdrop
    // has no alpha change of its own, so the factor comes down from the panel.
    ExpectColor(half.Mean({0, 0, 200, 100}), bg * 0.5f, "backdrop at half alpha over black");
    screen->GetComponent<Panel>()->SetAlpha(0);
    Frames();
    // A fully faded panel adds no geometry at all, rather than quads that are drawn with zero
    // alpha.
    EXPECT_TRUE(Overlay2D::List().vertices.empty());
}

}  // namespace
