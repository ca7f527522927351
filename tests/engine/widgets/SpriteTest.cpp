// Sprite geometry drawn by the reference rasteriser: fills in every
// direction, nine-slice borders and the missing-texture fallback.
#include "CpuRaster2D.h"
#include "WidgetTestKit.h"

#include "engine/render/Overlay2D.h"
#include "engine/widgets/Sprite.h"

using namespace engine;

namespace {

// Draws one sprite at a time through the real overlay list and measures areas of the result. At
// 1280x720 a centred 200x200 sprite covers x 540..740 and y 260..460, which the sample rects below
// rely on.
class Sprites : public widget_test::WidgetTest {
protected:
    // A 200x200 white sprite at the screen centre (440..840 x 260..460 is
    // around it), drawn on black.
    widget_test::CpuRaster2D Draw(Sprite* s) {
        // The overlay list is read after the frame has run, so it holds the sprite's current
        // settings.
        Frames();
        widget_test::CpuRaster2D r(1280, 720);
        r.Draw(Overlay2D::List());
        return r;
    }
    // Mean brightness of a quadrant of the sprite: 0 bottom-left, 1 top-left,
    // 2 top-right, 3 bottom-right.
    static float Quadrant(const widget_test::CpuRaster2D& r, int q) {
        // Each patch is 90x90 and stays 5 pixels clear of the sprite's edges and middle lines, so
        // pixels on a boundary do not disturb the mean. For white on black, red alone gives the
        // coverage.
        float x = (q == 2 || q == 3) ? 645 : 545, y = (q == 1 || q == 2) ? 365 : 265;
        return r.Mean({x, y, 90, 90}).r;
    }
};

TEST_F(Sprites, FillsCoverTheRightPartOfTheRect) {
    struct Case {
        const char* what;
        int direction;
        float amount;
        bool invert;
        float quadrants[4];  // expected coverage: bottom-left, top-left, top-right, bottom-right
    };
    // A clockwise quarter from 12 fills the top right, index 2. Three quarters add the bottom
    // right and bottom left, leaving just the top left empty: {1, 0, 1, 1}.
    const Case cases[] = {
        {"horizontal half", Sprite::Horizontal, 0.5f, false, {1, 1, 0, 0}},
        {"horizontal half from the right", Sprite::Horizontal, 0.5f, true, {0, 0, 1, 1}},
        {"vertical half", Sprite::Vertical, 0.5f, false, {1, 0, 0, 1}},
        {"vertical half from the top", Sprite::Vertical, 0.5f, true, {0, 1, 1, 0}},
        {"radial quarter, clockwise from 12", Sprite::Radial360, 0.25f, false, {0, 0, 1, 0}},
        {"radial quarter, anticlockwise", Sprite::Radial360, 0.25f, true, {0, 1, 0, 0}},
        {"radial three quarters", Sprite::Radial360, 0.75f, false, {1, 0, 1, 1}},
        {"empty", Sprite::Horizontal, 0, false, {0, 0, 0, 0}},
    };
    auto* s = Make("fill")->AddComponent<Sprite>();
    s->SetSize(200, 200);
    s->spriteType = Sprite::Filled;
    // One sprite serves all cases, so each case sets all three fill fields and nothing carries
    // over from the one before.
    for (const Case& c : cases) {
        s->fillDirection = c.direction;
        s->fillAmount = c.amount;
        s->invert = c.invert;
        auto r = Draw(s);
        for (int q = 0; q < 4; ++q) EXPECT_NEAR(Quadrant(r, q), c.quadrants[q], 0.02f) << c.what << ", quadrant " << q;
    }
}

TEST_F(Sprites, NineSliceKeepsBordersAtTheirSizeAndStretchesTheMiddle) {
    // A 40x40 texture: a 10-pixel red frame around a green centre.
    std::vector<uint8_t> px(40 * 40 * 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool edge = x < 10 || y < 10 || x >= 30 || y >= 30;
            uint8_t* p = &px[static_cast<size_t>(y * 40 + x) * 4];
            p[0] = edge ? 255 : 0;
            p[1] = edge ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    auto tex = Texture2D::Create(40, 40, px.data());
    auto* s = Make("frame")->AddComponent<Sprite>();
    s->SetSize(200, 200);
    s->SetTexture(tex);
    s->spriteType = Sprite::Sliced;
    s->border = {10, 10, 10, 10};
    auto r = Draw(s);
    // The strip x 541..549 lies within the 10-pixel border that starts at 540.
    EXPECT_GT(r.Mean({541, 300, 8, 100}).r, 0.95f) << "left border, 10 pixels wide";
    // Plain stretching would scale the frame five times, to 50 pixels, and leave green on 100x100
    // of these 160x160 pixels, a mean near 0.39.
    EXPECT_GT(r.Mean({560, 280, 160, 160}).g, 0.95f) << "stretched centre";
    EXPECT_GT(r.Mean({600, 451, 80, 8}).r, 0.95f) << "top border";
}

TEST_F(Sprites, AMissingTextureWarnsOnceAndDrawsAPlainRect) {
    auto* s = Make("logo")->AddComponent<Sprite>();
    s->SetSize(200, 200);
    s->texture = "UI/NoSuchTexture";
    s->color = Color::Green();
    auto r = Draw(s);
    // The further frames would repeat the warning if it were logged on each draw.
    Frames(2);
    EXPECT_NEAR(r.Mean({560, 280, 160, 160}).g, 1, 0.01f);
    EXPECT_EQ(h.log.Count("warning: UI texture \"UI/NoSuchTexture\" not found"), 1);
}

}  // namespace
