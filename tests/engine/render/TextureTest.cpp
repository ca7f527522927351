/*
 * Checks that pixels survive a trip through PNG, that bad pictures and sizes are turned down, and
 * that handles and versions follow a texture's life. The tests that expect log lines create an
 * EngineHarness first, since they read the log through it.
 */
#include "engine/render/Texture2D.h"
#include "engine/render/ImageFile.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(TextureTest, PngRoundTripKeepsRowsBottomToTop) {
    // 2 x 2: bottom row red, green; top row blue, white half transparent.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto png = EncodePng(2, 2, px, false);
    auto t = Texture2D::FromPng(png, "check");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(std::vector<uint8_t>(px, px + 16), t->Pixels());
    // RGB form drops alpha.
    auto rgb = Texture2D::FromPng(EncodePng(2, 2, px, true), "rgb");
    // Byte 15 is the white pixel's alpha, 128 in the source, which reads back as opaque once alpha
    // is left out.
    EXPECT_EQ(rgb->Pixels()[15], 255);
}

TEST(TextureTest, DamagedOrMissingPicturesReadAsNothingWithALogLine) {
    testing_support::EngineHarness h;
    EXPECT_EQ(Texture2D::FromPng({1, 2, 3, 4}, "Broken"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Texture \"Broken\" cannot be decoded"));
    EXPECT_EQ(Texture2D::FromPng({}, "Empty"), nullptr);
    EXPECT_EQ(Texture2D::Load("Textures/Not/There"), nullptr);
}

TEST(TextureTest, HandlesFindLiveTexturesOnly) {
    TextureHandle handle;
    {
        // The handle does not keep the texture alive: once t goes out of scope, the lookup finds
        // nothing.
        auto t = Texture2D::Create(4, 4);
        handle = t->Handle();
        EXPECT_NE(handle.id, 0u);
        EXPECT_EQ(Texture2D::FindByHandle(handle), t);
        uint32_t v = t->Version();
        const uint8_t red[4 * 4 * 4] = {255};
        t->SetPixels(red, 4, 4);
        EXPECT_GT(t->Version(), v);
    }
    EXPECT_EQ(Texture2D::FindByHandle(handle), nullptr);
}

TEST(TextureTest, AbsurdSizesAreRefused) {
    testing_support::EngineHarness h;
    // At four bytes per pixel this would be 40,000,000,000 bytes, more than 32 bits can count. The
    // caller still gets a texture, with width 0, and not null.
    auto t = Texture2D::Create(100000, 100000);
    EXPECT_EQ(t->Width(), 0);
    EXPECT_TRUE(h.log.Contains("refused"));
}

}  // namespace
