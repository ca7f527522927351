#pragma once
// Percent-encoding for URLs and request bodies. Hex digits are written in
// upper case; bytes are taken as they are (UTF-8 text gives one escape per
// byte).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Every byte except A-Z a-z 0-9 - _ . ~ becomes %XX (space is "%20").
std::string PercentEscape(std::string_view text);

// %XX sequences decoded; a "%" not followed by two hex digits is kept as it
// is. With plusAsSpace, "+" decodes to a space (form bodies and queries).
std::string PercentUnescape(std::string_view text, bool plusAsSpace = false);

// application/x-www-form-urlencoded: name=value pairs joined by "&"; space
// becomes "+", A-Z a-z 0-9 * - . _ stay, every other byte becomes %XX.
std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& fields);

// Whether `url` begins with `scheme` and "://"; the scheme's letters match
// in either case ("HTTP://x" has the scheme "http"). `scheme` is lower case.
bool HasScheme(std::string_view url, std::string_view scheme);

}  // namespace engine
