#pragma once
#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes as 32 lowercase hex digits (a request signature, not a
// security measure).
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
