/*
 * Converts between raw bytes and Base64 text through OpenSSL's block functions. Those take int
 * lengths, so both directions bound the size first, and decoding trims and checks the text before
 * OpenSSL sees it.
 */
#include "engine/codec/Base64.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Keeps the encoded length inside an int: 1610612733 bytes become 2147483644 characters.
    // Larger input gives an empty string.
    if (bytes.size() > static_cast<size_t>(INT_MAX / 4 * 3)) return {};
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte: 5 bytes need 8
    // characters and a buffer of 9.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    size_t pad = 0;
    if (text.back() == '=') ++pad;
    // At least four characters are left here, so size() - 2 is in range.
    if (pad == 1 && text[text.size() - 2] == '=') ++pad;
    // EVP_DecodeBlock accepts some things we do not (inner white space,
    // "=" before the end); check the alphabet ourselves.
    for (size_t i = 0; i < text.size() - pad; ++i) {
        char c = text[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    // "QQ==" gets room for 3 bytes, decodes to 3 and then loses its 2 padding bytes, leaving "A".
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < pad) return std::nullopt;
    // The decoder counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace engine
