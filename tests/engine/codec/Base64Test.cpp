/*
 * Checks that base64 encoding and decoding mirror each other across padding lengths and zero
 * bytes, and that malformed text gives an empty result.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Base64Test, EncodesAndDecodesWithPadding) {
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {std::string("\0\xff\0", 3), "AP8A"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
    // A trailing line break is skipped by the decoder, although the encoder writes none.
    EXPECT_EQ(Base64Decode("Zm9v\r\n"), "foo");
}

TEST(Base64Test, RejectsMalformedText) {
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z=9v", "Zm=v", "=Zm9", "Zm9v Zm9v", "{\"a\":1}", "Zg=A"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace engine
