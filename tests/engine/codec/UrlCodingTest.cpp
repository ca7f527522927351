/*
 * Pins percent escaping and its inverse, form encoding of pairs, and the test for a URL's scheme.
 */
#include "engine/codec/UrlCoding.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlCodingTest, PercentEscapeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEscape("a b"), "a%20b");
    EXPECT_EQ(PercentEscape("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(PercentEscape("a+b&c=d/e?"), "a%2Bb%26c%3Dd%2Fe%3F");
    EXPECT_EQ(PercentEscape("\xc3\xa9"), "%C3%A9");
}

TEST(UrlCodingTest, UnescapeDecodesAndKeepsBrokenSequences) {
    EXPECT_EQ(PercentUnescape("a%20b%c3%A9"), "a b\xc3\xa9");
    // A percent sign without two hex digits after it is kept as text, not treated as an error.
    EXPECT_EQ(PercentUnescape("100%"), "100%");
    EXPECT_EQ(PercentUnescape("%4"), "%4");
    EXPECT_EQ(PercentUnescape("%zz+"), "%zz+");
    // The second argument selects form rules, where a plus stands for a space.
    EXPECT_EQ(PercentUnescape("a+b", true), "a b");
    EXPECT_EQ(PercentUnescape(PercentEscape("any text: ~!@#$%^&*()")), "any text: ~!@#$%^&*()");
}

TEST(UrlCodingTest, FormEncodingJoinsPairs) {
    // Form encoding differs from PercentEscape in three characters shown here: a space becomes +,
    // * stays, and ~ becomes %7E.
    EXPECT_EQ(FormUrlEncode({{"game id", "10"}, {"sign", "a+b=c&d"}, {"t", "*-._~"}}),
              "game+id=10&sign=a%2Bb%3Dc%26d&t=*-._%7E");
    EXPECT_EQ(FormUrlEncode({}), "");
}

}  // namespace
}  // namespace engine

TEST(UrlCodingTest, SchemesMatchInEitherCaseOnlyBeforeColonSlashSlash) {
    struct Case {
        const char* url;
        const char* scheme;
        bool has;
    } cases[] = {
        {"http://a", "http", true},     {"HTTPS://a", "https", true}, {"https://a", "http", false},
        {"http:/a", "http", false},     {"http", "http", false},      {"xhttp://a", "http", false},
        {"file:///tmp", "file", true},  {"", "http", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::HasScheme(c.url, c.scheme), c.has) << c.url << " " << c.scheme;
}
