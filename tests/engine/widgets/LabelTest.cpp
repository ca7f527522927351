/*
 * Checks how a label's size and its laid-out lines follow the overflow mode and the screen size;
 * both are read after Frames, which lets the labels lay out.
 */
#include "WidgetTestKit.h"

#include "engine/widgets/Label.h"

using namespace engine;

namespace {

class Labels : public widget_test::WidgetTest {
protected:
    Label* MakeLabel(const std::string& text, int overflow, float width = 100) {
        auto* l = Make("label")->AddComponent<Label>();
        l->text = text;
        l->overflow = overflow;
        l->width = width;
        l->fontSize = 20;
        return l;
    }
};

TEST_F(Labels, SizesFollowTheTextByOverflowMode) {
    Label* free = MakeLabel("Start a new game", Label::ResizeFreely);
    Label* tall = MakeLabel("Start a new game and find the quiet rooms", Label::ResizeHeight, 120);
    Label* fixed = MakeLabel("Start a new game and find the quiet rooms", Label::ClampContent, 120);
    fixed->height = 30;
    Frames();
    // The label started 100 wide, so a larger value shows that the text set the width.
    EXPECT_GT(free->width, 100);
    EXPECT_EQ(free->CurrentLayout().lines.size(), 1u);
    EXPECT_EQ(tall->width, 120);
    EXPECT_GE(tall->CurrentLayout().lines.size(), 3u);
    EXPECT_GT(tall->height, 3 * 20);
    EXPECT_EQ(fixed->height, 30);
    // Same text, same width: the fixed height of 30 must not change how the lines break.
    EXPECT_EQ(fixed->CurrentLayout().lines.size(), tall->CurrentLayout().lines.size());
}

TEST_F(Labels, TextIsRasterisedAtTheScreensPixelSize) {
    Label* l = MakeLabel("Quiet", Label::ResizeFreely);
    Frames();
    int w720 = l->CurrentLayout().width;
    float virtualWidth = l->width;
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.position = {2560, 1440};  // UI scale 2
    Input::Push(e);
    Frames();
    // Twice the scale needs about twice the pixels; the small tolerance leaves room for glyph
    // widths that do not double exactly.
    EXPECT_NEAR(l->CurrentLayout().width, 2 * w720, 3);
    EXPECT_NEAR(l->width, virtualWidth, 2) << "the virtual size stays about the same";
}

}  // namespace
