/*
 * Lays text out in real screen pixels and draws it in virtual units. PrepareLayout must run before
 * Fill: it refreshes the cached layout and the size fields, and Fill only reads them, dividing
 * pixel sizes by the UI scale and emitting one quad per line.
 */
#include "engine/widgets/Label.h"

#include "engine/widgets/WidgetDraw.h"

#include <cmath>

namespace engine {

// At scale 1.5, font size 24 becomes 36 pixels and a width of 100.5 wraps at 150. A wrap of 0
// means no wrapping, so wrapping labels get at least 1.
Label::RasterSize Label::RasterSizeFor(int fontSize, int overflow, float width, int spacingY, float uiScale) {
    RasterSize r;
    r.px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * uiScale)));
    r.wrap = overflow == ResizeFreely ? 0 : std::max(1, static_cast<int>(std::floor(width * uiScale)));
    r.spacing = static_cast<int>(std::lround(static_cast<float>(spacingY) * uiScale));
    return r;
}

void Label::PrepareLayout(float uiScale) {
    const auto [px, wrap, spacing] = RasterSizeFor(fontSize, overflow, width, spacingY, uiScale);
    // Compares rounded pixel values, so a scale change too small to alter them reuses the layout.
    if (px != laidPx_ || wrap != laidWrap_ || spacing != laidSpacing_ || text != laidText_) {
        laidPx_ = px;
        laidWrap_ = wrap;
        laidSpacing_ = spacing;
        laidText_ = text;
        layout_ = text.empty() ? TextLayout{} : TextRaster::Instance().Layout(text, px, wrap, spacing);
    }
    float s = uiScale > 0 ? uiScale : 1.f;
    if (overflow == ResizeFreely) {
        // Safe to overwrite, since this mode ignores width when computing the wrap; the result
        // cannot feed back into the next layout.
        width = static_cast<float>(layout_.width) / s;
        height = text.empty() ? static_cast<float>(fontSize) : static_cast<float>(layout_.height) / s;
    } else if (overflow == ResizeHeight) {
        height = text.empty() ? static_cast<float>(fontSize) : static_cast<float>(layout_.height) / s;
    }
}

void Label::Fill(QuadBatcher& out, float alphaMul, float uiScale) const {
    if (layout_.lines.empty()) return;
    float s = uiScale > 0 ? uiScale : 1.f;
    uint32_t rgba = PackColor(DrawColor(alphaMul));
    Rect r = LocalRect();
    float blockH = static_cast<float>(layout_.height) / s;
    // A block 20 high in a rect from 0 to 40 starts at 20 + 10 = 30, and lines run downwards from
    // there.
    float top = r.y + r.height * 0.5f + blockH * 0.5f;
    float skip = static_cast<float>(layout_.lineSkip) / s;
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        const TextLine& line = *layout_.lines[i];
        // A line without a texture still takes up its row, because y1 is computed from the index.
        if (!line.texture) continue;
        float w = static_cast<float>(line.width) / s, h = static_cast<float>(line.height) / s;
        float x = alignment == Left ? r.x : alignment == Right ? r.x + r.width - w : r.x + (r.width - w) * 0.5f;
        float y1 = top - static_cast<float>(i) * skip;
        float y0 = y1 - h;
        Vector2 pos[4] = {LocalToScreen({x, y0}), LocalToScreen({x, y1}), LocalToScreen({x + w, y1}),
                          LocalToScreen({x + w, y0})};
        // Snap unrotated, unscaled text to whole pixels so glyphs map 1:1.
        Vector2 d = pos[2] - pos[0];
        if (std::fabs(pos[1].x - pos[0].x) < 1e-3f && std::fabs(d.x - static_cast<float>(line.width)) < 0.01f &&
            std::fabs(d.y - static_cast<float>(line.height)) < 0.01f) {
            Vector2 off{std::round(pos[0].x) - pos[0].x, std::round(pos[0].y) - pos[0].y};
            // All four corners shift equally, keeping the size: a left edge at 10.4 moves
            // everything by -0.4.
            for (auto& p : pos) p += off;
        }
        Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        out.AddQuad(line.texture->Handle(), pos, uv, rgba);
    }
}

}  // namespace engine
