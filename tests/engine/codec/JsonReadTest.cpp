// Reading JSON: the strict form every engine file uses, and the lenient form
// for files that may be damaged, where one bad byte or one number out of
// range must not cost the rest of the text.
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::JsonParseOptions;
using engine::JsonValue;
using engine::ParseJson;

constexpr JsonParseOptions kLenient{.lenient = true};

TEST(JsonReadTest, DamagedTextFailsStrictlyAndReadsLeniently) {
    // In every case the member k comes after the damage, so reading it as 1 shows that the parser
    // found the end of the bad string. U+FFFD, the bytes EF BF BD, replaces what cannot be
    // decoded: the three bytes ED A0 80 give three of them, a lone C3 gives one. A raw tab or line
    // feed breaks the strict grammar but is kept as it is.
    struct Case {
        const char* name;
        std::string text;
        // Spelled as it reads after the repair: the key holding the byte FE is looked up as EF BF
        // BD.
        const char* key;        // the member of the root object to look at
        std::string string;     // its string value, when it is a string
    } cases[] = {
        {"a lone continuation byte", "{\"s\":\"a\x80z\", \"k\":1}", "s", "a\xEF\xBF\xBDz"},
        {"a truncated two-byte sequence", "{\"s\":\"a\xC3\", \"k\":1}", "s", "a\xEF\xBF\xBD"},
        {"an overlong slash", "{\"s\":\"\xC0\xAF\", \"k\":1}", "s", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate in UTF-8", "{\"s\":\"\xED\xA0\x80\", \"k\":1}", "s", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a byte above F4", "{\"s\":\"x\xFFy\", \"k\":1}", "s", "x\xEF\xBF\xBDy"},
        {"a bad byte in a key", "{\"\xFE\":\"v\", \"k\":1}", "\xEF\xBF\xBD", "v"},
        {"a lone high surrogate escape", R"({"s":"a\ud800b", "k":1})", "s", "a\xEF\xBF\xBD" "b"},
        {"a lone low surrogate escape", R"({"s":"\udc00", "k":1})", "s", "\xEF\xBF\xBD"},
        {"a raw tab and line feed", "{\"s\":\"a\tb\nc\", \"k\":1}", "s", "a\tb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseJson(c.text)) << "strict reading refuses it";
        auto r = ParseJson(c.text, kLenient);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ((*r.value)[c.key].AsString(), c.string);
        EXPECT_EQ((*r.value)["k"].AsNumber(), 1) << "the rest is kept";
    }
}

TEST(JsonReadTest, ANumberBeyondTheRangeReadsAsInfinityAndNothingElseMoves) {
    // The out-of-range numbers stand between ordinary values, so an element lost or added by their
    // handling would shift the later indexes and fail the checks.
    const std::string text = R"([1e400, -2E+999, 12, "1e400", true, 3.5e-400, 1e38, {"n":[0.5, 1e309]}, 7])";
    EXPECT_FALSE(ParseJson(text));
    auto r = ParseJson(text, kLenient);
    ASSERT_TRUE(r) << r.error;
    // The reference points into r, which has to stay alive for as long as a is used.
    const engine::JsonArray& a = r.value->AsArray();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].AsNumber(), INFINITY);
    EXPECT_EQ(a[1].AsNumber(), -INFINITY);
    EXPECT_EQ(a[2].AsNumber(), 12);
    EXPECT_EQ(a[3].AsString(), "1e400") << "a string is not a number";
    EXPECT_TRUE(a[4].AsBool());
    EXPECT_EQ(a[5].AsNumber(), 0) << "too small reads as 0, as before";
    EXPECT_EQ(a[6].AsNumber(), 1e38);
    EXPECT_EQ(a[7]["n"].AsArray()[0].AsNumber(), 0.5);
    EXPECT_EQ(a[7]["n"].AsArray()[1].AsNumber(), INFINITY);
    EXPECT_EQ(a[8].AsNumber(), 7);

    // 1e39 fits a double but exceeds the largest float, about 3.4e38, while 1e400 exceeds both.
    auto f = ParseJson("[1e39, 1e400, 2]", {.numbersAsFloat = true, .lenient = true});
    ASSERT_TRUE(f);
    EXPECT_TRUE(std::isinf(f.value->AsArray()[0].AsNumber())) << "beyond single precision";
    EXPECT_TRUE(std::isinf(f.value->AsArray()[1].AsNumber()));
    EXPECT_EQ(f.value->AsArray()[2].AsNumber(), 2);
}

TEST(JsonReadTest, LeniencyDoesNotAcceptBrokenStructure) {
    // Leniency covers bytes inside strings and the size of numbers, not the grammar. In [1e400-5]
    // the number ends after 1e400 and the -5 is a stray token, and the FF in the second-last row
    // of brackets stands outside a string.
    const char* broken[] = {
        "[1, 2",  "{\"a\" 1}", "[1e400-5]", "[- 1]", "[01]", "\"open", "[1,]", "{\"a\":\"\\x\"}", "[\xFF]",
        "",
    };
    for (const char* text : broken) EXPECT_FALSE(ParseJson(text, kLenient)) << text;
    // Well-formed text reads the same either way.
    const std::string good = R"({"a":[1, -0.25, 3e10, "\u00e9\ud83d\ude00", null, false], "b":{"c":"\"x\\"}})";
    auto strict = ParseJson(good), lenient = ParseJson(good, kLenient);
    // Has to be an ASSERT, as the next lines dereference both results.
    ASSERT_TRUE(strict && lenient);
    EXPECT_TRUE(*strict.value == *lenient.value);
    // A proper pair of surrogate escapes joins into one four-byte character; leniency replaces
    // only halves that stand alone.
    EXPECT_EQ((*lenient.value)["a"].AsArray()[3].AsString(), "\xC3\xA9\xF0\x9F\x98\x80");
}

}  // namespace
