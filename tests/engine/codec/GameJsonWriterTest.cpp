/*
 * Pins the writer's exact output text for numbers, strings and containers. The expectations
 * compare whole strings, so a change in spacing, escaping or rounding fails here. The last test
 * goes through ParseJson first, which ties the reader and the writer together.
 */
#include "engine/codec/GameJsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct NumberCase {
    double in;
    const char* out;
    // Printed on failure, so a mismatch names the rule it broke.
    const char* why;
};

TEST(GameJsonWriterTest, NumbersFollowTheWriterRules) {
    // The rows describe a value narrowed to float, then cut to three decimals and seven
    // significant digits: 12345.678 has five digits before the point, which leaves two after it
    // and gives 12345.68. Near ten million neighbouring floats are 1 apart, so 9999999.6 becomes
    // 10000000 and is written as 1E+07.
    const NumberCase cases[] = {
        {0, "0", "zero"},
        {-0.0, "0", "negative zero is not written with a sign"},
        {3, "3", "whole values have no decimal point"},
        {-42, "-42", "negative whole value"},
        {1.5, "1.5", "no trailing zeros"},
        {0.1, "0.1", "the float nearest 0.1 prints as 0.1 after rounding"},
        {0.0001, "0", "below half a thousandth rounds to zero"},
        {-0.0004, "0", "a negative value rounding to zero loses its sign"},
        {0.0625, "0.062", "exact tie rounds to the even digit (down)"},
        {0.1875, "0.188", "exact tie rounds to the even digit (up)"},
        {0.3125, "0.312", "exact tie, down"},
        {1.0625, "1.062", "exact tie above one"},
        {0.0005, "0.001", "float 0.0005 lies just above the tie"},
        {0.0025, "0.002", "float 0.0025 lies just below the tie: the float is rounded, not its decimal text"},
        {0.9996, "1", "rounding carries into a whole value"},
        {12345.678, "12345.68", "at most 7 significant digits"},
        {1234567, "1234567", "seven-digit integer"},
        {9999999, "9999999", "largest plain integer"},
        {9999999.6, "1E+07", "float rounding carries into the exponent range"},
        {10000000, "1E+07", "from 10^7 exponent form"},
        {16777217, "1.677722E+07", "integer above 2^24 loses precision as a float"},
        {-123456789, "-1.234568E+08", "negative large value"},
        {3.4e38, "3.4E+38", "near the largest float"},
        {1e28, "9.999999E+27", "seven digits do not pin the float just below a power of ten"},
        {1.00000006e28, "1E+28", "the float just above it"},
        {1e39, "null", "overflow to infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "null", "not a number"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGameNumber(c.in), c.out) << c.why << " (" << c.in << ")";
}

TEST(GameJsonWriterTest, StringsEscapeEverythingOutsidePrintableAscii) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain / text ~", R"("plain / text ~")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"caf\xc3\xa9", R"("caf\u00e9")"},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", R"("\u4f60\u597d")"},
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        {"a\xff" "b", R"("a\ufffdb")"},
        {"\xc3", R"("\ufffd")"},
        {"\xc0\xaf", R"("\ufffd\ufffd")"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteGameString(c.in), c.out) << c.out;
}

TEST(GameJsonWriterTest, ContainersUseCommaSpaceAndBareColon) {
    JsonObject inner;
    inner.Set("x", 1);
    inner.Set("y", 0.5);
    JsonObject o;
    o.Set("b", true);
    o.Set("n", nullptr);
    o.Set("list", JsonArray{JsonValue(1), JsonValue("s"), JsonValue(JsonArray{}), JsonValue(JsonObject{})});
    o.Set("v", inner);
    o.Set("f", false);
    // Members appear in the order they were set, which here is not alphabetical, and empty
    // containers have nothing between their brackets.
    EXPECT_EQ(WriteGameJson(JsonValue(o)),
              R"({"b":true, "n":null, "list":[1, "s", [], {}], "v":{"x":1, "y":0.5}, "f":false})");
}

TEST(GameJsonWriterTest, OutputReadsBackToTheSameValues) {
    const char* text = R"({"k\u00e9y":["a\nb", 1.25, -3, {"z":[true, false, null]}]})";
    auto parsed = ParseJson(text, {.numbersAsFloat = true});
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(WriteGameJson(*parsed.value), text);
}

}  // namespace
}  // namespace engine
