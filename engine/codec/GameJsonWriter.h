#pragma once
// The game's exact JSON writer. Level lists and the save file are compared
// byte for byte by the tools, so the output format is fixed:
// - objects "{" "key":value, separated by ", " "}"; arrays "[" a, b "]";
//   no other white space; object keys in their stored order;
// - strings: \" \\ \b \f \n \r \t, every other code point outside 32..126 as
//   \u and four lowercase hex digits (UTF-8 is decoded first; code points
//   above U+FFFF become a UTF-16 surrogate pair; a byte that is not valid
//   UTF-8 is written as \ufffd);
// - numbers: see FormatGameNumber;
// - true, false, null.
#include <string>
#include <string_view>

#include "engine/codec/Json.h"

namespace engine {

std::string WriteGameJson(const JsonValue& value);
std::string WriteGameJson(const JsonObject& object);

// A number as the writer emits it: converted to single precision, rounded to
// 3 decimal places (exact ties to even), then to at most 7 significant digits
// (ties to even), dot separator, no decimal point for whole values, no
// trailing zeros, never "-0".
// Exponent form: when the rounded magnitude is 10^7 or more the number is
// written as mantissa and exponent, "1.234568E+07" (at least two exponent
// digits). A magnitude below 10^-5 would be written the same way
// ("1E-06"), but the 3-place rounding never leaves one.
// Seven digits do not always identify a float of 10^7 or more: at a power
// of ten a value may read back as the float just below ("1E+28" is then
// written "9.999999E+27"); below 10^7 written numbers read back exactly.
// Non-finite values (a float overflow) are written as null.
std::string FormatGameNumber(double value);

// A quoted string literal by the writer's rules.
std::string QuoteGameString(std::string_view utf8);

}  // namespace engine
