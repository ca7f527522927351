/*
 * Parses whole-text decimal integers by trimming white space, checking the sign by hand and
 * leaving digits and range to from_chars.
 */
#include "engine/core/TextNumber.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// from_chars takes a '-' but no '+'; after the sign only digits may follow.
template <class I>
std::optional<I> ParseWhole(std::string_view text) {
    std::string_view s = Trim(text);
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // Catches a second sign: "+-3" leaves "-3" here, which does not start with a digit.
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return std::nullopt;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    I out{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Out-of-range values set ec; trailing text such as the "a" in "12a" leaves end short of the
    // text's end.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseWhole<int32_t>(text); }

std::optional<uint32_t> ParseUInt32(std::string_view text) {
    // Trimmed first, so " -0" is refused as well.
    if (Trim(text).starts_with('-')) return std::nullopt;
    return ParseWhole<uint32_t>(text);
}

}  // namespace engine
