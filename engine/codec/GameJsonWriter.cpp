/*
 * Turns a JSON value tree into text in one fixed format. Write and WriteObject call each other
 * down the tree and append to a single string, sending strings and keys through AppendString and
 * numbers through FormatGameNumber. Strings are decoded from UTF-8 to code points before escaping,
 * so the output is pure ASCII. Numbers become a digit string plus a decimal point position, and
 * the layout is chosen from those two.
 */
#include "engine/codec/GameJsonWriter.h"

#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

constexpr int kMaxSignificant = 7;
// Compared with the exponent of the first digit after rounding, not with the number of digits.
constexpr int kLargeExponent = 7;   // 10^7 and above: exponent form
constexpr int kSmallExponent = -5;  // below 10^-5: exponent form

// The mask guarantees four hex digits, so the text is six characters and a NUL.
void AppendHex4(std::string& out, unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", v & 0xFFFFu);
    out += buf;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i.
// Overlong forms, surrogates and truncated sequences give U+FFFD and skip
// one byte, so every input makes progress.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) { ++i; return c; }
    int len = 0;
    // min is the smallest code point that needs this many bytes. C3 A9 gives cp = 3, then (3 << 6)
    // | 0x29 = 0xE9, which is above 0x80 and accepted.
    uint32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (i + len > s.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = b(i + k);
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is rejected as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += len;
    return cp;
}

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp = NextCodePoint(s, i);
        // The continue statements go on with the while loop; only code points without a short
        // escape reach the code after the switch.
        switch (cp) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {
            uint32_t v = cp - 0x10000;
            AppendHex4(out, 0xD800 + (v >> 10));
            AppendHex4(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendHex4(out, cp);
        }
    }
    out += '"';
}

// Rounds the digit string to n digits, half to even on the dropped part.
// Returns true when the rounding carried into a new leading digit.
bool RoundDigits(std::string& digits, size_t n) {
    // Nothing to drop, so the digits stay as they are and are not padded to n.
    if (digits.size() <= n) return false;
    char first = digits[n];
    bool restNonZero = digits.find_first_not_of('0', n + 1) != std::string::npos;
    // With n = 7, "12345675" is a tie after an odd 7 and becomes "1234568"; "12345665" is a tie
    // after an even 6 and becomes "1234566".
    bool up = first > '5' || (first == '5' && (restNonZero || (n > 0 && (digits[n - 1] - '0') % 2 == 1)));
    digits.resize(n);
    if (!up) return false;
    for (size_t k = n; k-- > 0;) {
        if (digits[k] != '9') { ++digits[k]; return false; }
        digits[k] = '0';
    }
    // Reached only when every kept digit was 9: "99999996" turns into "0000000" and then
    // "1000000". The length stays n, so the caller must move the decimal point.
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

void Write(std::string& out, const JsonValue& v);

void WriteObject(std::string& out, const JsonObject& o) {
    out += '{';
    bool first = true;
    for (const auto& [k, e] : o) {
        if (!first) out += ", ";
        first = false;
        AppendString(out, k);
        out += ':';
        Write(out, e);
    }
    out += '}';
}

void Write(std::string& out, const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Number: out += FormatGameNumber(v.AsNumber()); break;
        case JsonValue::Kind::String: AppendString(out, v.AsString()); break;
        case JsonValue::Kind::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& e : v.AsArray()) {
                if (!first) out += ", ";
                first = false;
                Write(out, e);
            }
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: WriteObject(out, v.AsObject()); break;
    }
}

}  // namespace

std::string FormatGameNumber(double value) {
    // Narrowing comes first so that all later steps, including the whole-value test, see the
    // single precision value.
    float f = static_cast<float>(value);
    if (!std::isfinite(f)) return "null";
    // Whole values below 10^7 are most of the level data; they print as
    // their digits without any rounding.
    if (std::fabs(f) < 1e7f && f == std::trunc(f)) {
        // The longest text is "-9999999", and to_chars adds no NUL, hence the explicit end.
        // Negative zero becomes integer 0 and prints as "0".
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int32_t>(f));
        return std::string(buf, end);
    }
    // glibc prints the exact binary value rounded to nearest, exact ties to
    // even, which is the 3-place rounding we want.
    char buf[64];
    // The sign is left out so that the digit handling sees digits only; it is put back from f
    // further down.
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(static_cast<double>(f)));
    std::string text(buf);
    size_t dot = text.find('.');
    std::string digits = text.substr(0, dot) + text.substr(dot + 1);
    // Decimal exponent of the first digit: value = 0.d1d2... * 10^pointPos.
    int pointPos = static_cast<int>(dot);
    // For 0.05 the text "0.050" gives digits "0050" and pointPos 1. Dropping two zeros leaves "50"
    // with pointPos -1.
    size_t lead = digits.find_first_not_of('0');
    // A value such as -0.0004 rounds to all zeros and returns before the sign is added.
    if (lead == std::string::npos) return "0";
    digits.erase(0, lead);
    pointPos -= static_cast<int>(lead);
    if (RoundDigits(digits, kMaxSignificant)) ++pointPos;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = std::signbit(f) ? "-" : "";
    // 12345678 has pointPos 8 and so exponent 7; its digits round to "1234568" and it is written
    // as "1.234568E+07".
    int exponent = pointPos - 1;  // scientific exponent of the first digit
    if (exponent >= kLargeExponent || exponent < kSmallExponent) {
        out += digits[0];
        if (digits.size() > 1) { out += '.'; out.append(digits, 1, std::string::npos); }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += e;
        return out;
    }
    // 0.05 arrives as "5" with pointPos -1: "0.", one zero, then the digit.
    if (pointPos <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-pointPos), '0');
        out += digits;
    } else if (static_cast<size_t>(pointPos) >= digits.size()) {
        // The stripped trailing zeros are restored: 1999.9999 rounds to "2000.000", is cut to "2"
        // with pointPos 4, and gets three zeros back.
        out += digits;
        out.append(static_cast<size_t>(pointPos) - digits.size(), '0');
    } else {
        // "1234568" with pointPos 4 becomes "1234.568".
        out.append(digits, 0, static_cast<size_t>(pointPos));
        out += '.';
        out.append(digits, static_cast<size_t>(pointPos), std::string::npos);
    }
    return out;
}

std::string QuoteGameString(std::string_view utf8) {
    std::string out;
    AppendString(out, utf8);
    return out;
}

std::string WriteGameJson(const JsonObject& object) {
    std::string out;
    WriteObject(out, object);
    return out;
}

std::string WriteGameJson(const JsonValue& value) {
    std::string out;
    Write(out, value);
    return out;
}

}  // namespace engine
