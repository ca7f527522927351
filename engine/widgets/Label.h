#pragma once
// A text widget. The text is drawn in `color` (white glyphs tinted), at
// `fontSize` virtual pixels, rasterised at the screen's real pixel size so
// it stays sharp at any UI scale. The text block is centred vertically in
// the rect and aligned horizontally by `alignment`.
//
// JSON form (plus the Widget fields: width, height, pivot, depth, color,
// raycastTarget):
//   {"type": "engine.Label", "text": "#Start", "fontSize": 28,
//    "alignment": 1, "overflow": 0, "spacingY": 0}
//   alignment: 0 left, 1 centre, 2 right.
//   overflow:  0 ResizeFreely  - no wrapping; width and height follow the text
//              1 ResizeHeight  - wraps at `width`; height follows the text
//              2 ClampContent  - wraps at `width`; the rect keeps its size
//   Texts beginning with "#" are localisation keys the game replaces.
#include "engine/widgets/TextRaster.h"
#include "engine/widgets/Widget.h"

#include <string>

namespace engine {

class Label : public Widget {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };
    enum Overflow { ResizeFreely = 0, ResizeHeight = 1, ClampContent = 2 };

    std::string text;
    int fontSize = 24;
    int alignment = Center;
    int overflow = ResizeFreely;
    int spacingY = 0;

    const std::string& Text() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // The laid-out text as of the last layout pass.
    const TextLayout& CurrentLayout() const { return layout_; }

    // The text's pixel size, wrap width and line spacing in screen pixels
    // for a label with these fields at `uiScale` (what its layout asks
    // TextRaster for; TextRaster::Prepare takes the same ahead of a show).
    struct RasterSize {
        int px = 1, wrap = 0, spacing = 0;
    };
    static RasterSize RasterSizeFor(int fontSize, int overflow, float width, int spacingY, float uiScale);

    void PrepareLayout(float uiScale) override;
    void Fill(QuadBatcher& out, float alphaMul, float uiScale) const override;

private:
    TextLayout layout_;
    // What layout_ was made from.
    int laidPx_ = -1, laidWrap_ = -1, laidSpacing_ = 0;
    std::string laidText_;
};

}  // namespace engine
