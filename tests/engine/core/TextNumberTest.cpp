/*
 * Pins down which texts the two parsers accept: decimal digits with an optional sign and
 * whitespace at either end; the rest gives an empty optional.
 */
#include "engine/core/TextNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::ParseInt32;
using engine::ParseUInt32;

// The limits are tried from both sides: 2147483647 is read, 2147483648 gives nothing rather than a
// wrapped or clamped value. A leading zero does not mean octal.
TEST(TextNumber, ReadsWholeSignedIntegers) {
    const struct { const char* text; std::optional<int32_t> want; } cases[] = {
        {"0", 0}, {"42", 42}, {"+7", 7}, {"-7", -7}, {"  12\t\r\n", 12}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"", std::nullopt}, {"   ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"+-3", std::nullopt}, {"-+3", std::nullopt}, {"--3", std::nullopt}, {"12a", std::nullopt},
        {"1 2", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt}, {"1e3", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.want) << '"' << c.text << '"';
}

// Even -0 is refused, though zero would fit: the sign decides, not the value.
TEST(TextNumber, UnsignedTakesNoMinus) {
    const struct { const char* text; std::optional<uint32_t> want; } cases[] = {
        {"4294967295", 4294967295u}, {"+3", 3u}, {" 8 ", 8u},
        {"-0", std::nullopt}, {"-1", std::nullopt}, {" -5", std::nullopt}, {"4294967296", std::nullopt},
        {"", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUInt32(c.text), c.want) << '"' << c.text << '"';
}
