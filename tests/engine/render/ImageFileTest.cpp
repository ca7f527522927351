#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {
// Offset of the first chunk of the given type in a PNG.
size_t ChunkAt(const std::vector<uint8_t>& png, const char* type) {
    size_t at = 8;
    while (at + 8 <= png.size()) {
        const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return 0;
}
}  // namespace

TEST(ImageFile, ChunkLengthsPastTheFileAreRefusedBeforeDecoding) {
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::vector<uint8_t> png = EncodePng(2, 2, pixels, false);
    ImageRgba img;
    std::string err;
    ASSERT_TRUE(DecodePng(png, img, err)) << err;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.pixels.size(), 16u);

    // A damaged length would have the decoder reserve 2 GB for the data.
    std::vector<uint8_t> huge = png;
    const size_t idat = ChunkAt(huge, "IDAT");
    ASSERT_GT(idat, 0u);
    huge[idat] = 0x7f;
    huge[idat + 1] = huge[idat + 2] = huge[idat + 3] = 0xff;
    EXPECT_FALSE(DecodePng(huge, img, err));
    EXPECT_EQ(err, "damaged PNG: a chunk runs past the end of the file");

    // Cut short inside the data.
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(idat) + 10);
    EXPECT_FALSE(DecodePng(cut, img, err));
    EXPECT_FALSE(err.empty());
}
