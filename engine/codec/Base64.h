#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);

// Nothing for text that is not valid Base64: a length that is not a
// multiple of four, a character outside the alphabet, or misplaced padding.
// White space around the text (a trailing new line) is ignored.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
