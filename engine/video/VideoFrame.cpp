/*
 * Copies a picture into an RGBA target pixel for pixel, without scaling: the target starts as
 * opaque black, then the overlapping columns and rows are written over it with the row order
 * reversed. A separate helper works out the width that keeps a picture's aspect at a given height.
 */
#include "engine/video/VideoFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FittedWidth(int width, int height, int targetHeight) {
    if (width <= 0 || height <= 0 || targetHeight <= 0) return 0;
    // 1920 x 1080 at height 720 gives 720 * 1920 / 1080 = 1280. The lower bound of 1 keeps a very
    // narrow picture from rounding to 0.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(targetHeight) * width / height)));
}

void ComposeFittedVertically(const uint8_t* src, int srcWidth, int srcHeight, size_t srcStride,
                             std::vector<uint8_t>& dst, int dstWidth, int dstHeight) {
    dstWidth = std::max(0, dstWidth);
    dstHeight = std::max(0, dstHeight);
    dst.assign(static_cast<size_t>(dstWidth) * dstHeight * 4, 0);
    for (size_t i = 3; i < dst.size(); i += 4) dst[i] = 255;
    if (!src || srcWidth <= 0 || srcHeight <= 0) return;
    // Offset of the picture's left edge in the target: negative crops.
    int offsetX = (dstWidth - srcWidth) / 2;
    int offsetY = (dstHeight - srcHeight) / 2;
    // A picture 1280 wide in a target 1000 wide has offsetX -140, so target columns 0 to 999 read
    // picture columns 140 to 1139.
    int x0 = std::max(0, offsetX), x1 = std::min(dstWidth, offsetX + srcWidth);
    for (int ty = 0; ty < dstHeight; ++ty) {
        int sy = ty - offsetY;  // top-down row in the picture
        if (sy < 0 || sy >= srcHeight) continue;
        const uint8_t* row = src + static_cast<size_t>(sy) * srcStride;
        uint8_t* out = dst.data() + static_cast<size_t>(dstHeight - 1 - ty) * dstWidth * 4;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x - offsetX) * 4;
            uint8_t* q = out + static_cast<size_t>(x) * 4;
            // The alpha byte is not copied, so the 255 filled in above stays.
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    }
}

}  // namespace engine
