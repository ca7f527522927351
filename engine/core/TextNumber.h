#pragma once
// Whole-text decimal integers, the one reader every integer field of the
// game goes through (saves, level data, version numbers, widget names).
// White space around the number is allowed, then at most one sign, then
// digits only. An empty or blank text, a sign with no digits, any other
// character ("12a", "+-3", "1.5", "0x10") or a value outside the type's
// range reads as nothing; callers decide what nothing means and log it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

std::optional<int32_t> ParseInt32(std::string_view text);
// No minus at all, not even "-0".
std::optional<uint32_t> ParseUInt32(std::string_view text);

}  // namespace engine
