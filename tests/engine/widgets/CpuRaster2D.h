#pragma once
// A reference rasteriser for DrawList2D, for tests: draws every command's
// triangles into an RGBA float image (rows bottom to top, like the
// overlay's coordinates), sampling Texture2D pixels (nearest, clamped;
// handle 0 is white), modulating by the vertex colour, blending with
// source alpha and honouring clip rects. Pixel centres are at +0.5.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <vector>

namespace widget_test {

class CpuRaster2D {
public:
    CpuRaster2D(int width, int height, engine::Color clear = engine::Color::Black());
    // An image to inspect with the same queries (a screenshot, rows bottom to top).
    static CpuRaster2D FromPixels(int width, int height, const std::vector<uint8_t>& rgba);
    void Draw(const engine::DrawList2D& list);

    int Width() const { return width_; }
    int Height() const { return height_; }
    engine::Color At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Pixels of the rect (screen pixels) that differ from `background` by
    // more than `tolerance` in any channel.
    int CountDiffering(const engine::Rect& r, engine::Color background, float tolerance = 0.1f) const;
    // Mean colour over a rect.
    engine::Color Mean(const engine::Rect& r) const;
    // Bounding box of the pixels differing from `background` (width 0 if none).
    engine::Rect InkBounds(engine::Color background, float tolerance = 0.1f) const;
    bool WritePpm(const char* path) const;  // binary PPM, for looking at failures

private:
    int width_, height_;
    std::vector<engine::Color> pixels_;
};

}  // namespace widget_test
