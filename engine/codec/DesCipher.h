#pragma once
// Single DES in CBC mode with PKCS#7 padding: the save file's cipher. Single
// DES is weak; it is kept only because the save format is fixed. Runs in a
// private OpenSSL library context (legacy + default providers), so the rest
// of the process keeps OpenSSL's defaults. Thread-safe.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using DesKey = std::array<uint8_t, 8>;
using DesIv = std::array<uint8_t, 8>;

// Nothing when the cipher is unavailable (the legacy provider did not load).
std::optional<std::string> DesCbcEncrypt(std::string_view plain, const DesKey& key, const DesIv& iv);
// Nothing on a wrong key, bad padding, a length that is not a multiple of 8,
// or an unavailable cipher.
std::optional<std::string> DesCbcDecrypt(std::string_view cipher, const DesKey& key, const DesIv& iv);

// True once the legacy provider has loaded and DES-CBC can be fetched.
bool DesCipherAvailable();

// 16 hex digits (either case) to 8 bytes; nothing for other text.
std::optional<std::array<uint8_t, 8>> ParseHex8(std::string_view hex);

}  // namespace engine
