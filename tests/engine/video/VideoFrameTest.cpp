// Pictures are placed in the texture fitted vertically: centred, sides
// cropped or barred in black, rows flipped to bottom-up, always opaque.
#include "engine/video/VideoFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// A picture whose pixel (x, y) (top-down) has red = x, green = y.
std::vector<uint8_t> Gradient(int w, int h, size_t stride) {
    std::vector<uint8_t> p(stride * h, 7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p[y * stride + x * 4];
            q[0] = static_cast<uint8_t>(x);
            q[1] = static_cast<uint8_t>(y);
            q[2] = 100;
            q[3] = 0;  // ignored
        }
    return p;
}

// Target pixel at (x, yFromTop) as "r,g,b,a".
std::string At(const std::vector<uint8_t>& t, int w, int h, int x, int yFromTop) {
    const uint8_t* q = &t[((h - 1 - yFromTop) * w + x) * 4];
    return std::to_string(q[0]) + "," + std::to_string(q[1]) + "," + std::to_string(q[2]) + "," + std::to_string(q[3]);
}

TEST(VideoFrameTest, PicturesAreCentredCroppedOrBarred) {
    struct Case {
        const char* what;
        int srcW, dstW;
        int x;             // target column to look at
        const char* top;   // pixel at (x, top row)
        const char* bottom;
    };
    const Case cases[] = {
        {"same width", 8, 8, 3, "3,0,100,255", "3,3,100,255"},
        {"wider picture loses its sides", 8, 4, 0, "2,0,100,255", "2,3,100,255"},
        {"narrower picture gets bars", 4, 8, 1, "0,0,0,255", "0,0,0,255"},
        {"narrower picture starts after the bar", 4, 8, 2, "0,0,100,255", "0,3,100,255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t stride = static_cast<size_t>(c.srcW) * 4 + 12;  // padded rows
        auto src = Gradient(c.srcW, 4, stride);
        std::vector<uint8_t> dst;
        ComposeFittedVertically(src.data(), c.srcW, 4, stride, dst, c.dstW, 4);
        ASSERT_EQ(dst.size(), static_cast<size_t>(c.dstW) * 4 * 4);
        EXPECT_EQ(At(dst, c.dstW, 4, c.x, 0), c.top);
        EXPECT_EQ(At(dst, c.dstW, 4, c.x, 3), c.bottom);
    }
}

TEST(VideoFrameTest, NoPictureGivesOpaqueBlack) {
    std::vector<uint8_t> dst;
    ComposeFittedVertically(nullptr, 0, 0, 0, dst, 3, 2);
    ASSERT_EQ(dst.size(), 24u);
    for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(dst[i], i % 4 == 3 ? 255 : 0) << i;
}

TEST(VideoFrameTest, FittedWidthKeepsTheAspect) {
    EXPECT_EQ(FittedWidth(640, 360, 720), 1280);
    EXPECT_EQ(FittedWidth(640, 360, 1080), 1920);
    EXPECT_EQ(FittedWidth(4, 3, 1), 1);
    EXPECT_EQ(FittedWidth(0, 360, 720), 0);
}

}  // namespace
