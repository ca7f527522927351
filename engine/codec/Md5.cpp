/*
 * Hashes the bytes in one OpenSSL call and spells each digest byte as two hex digits; a failed
 * digest gives an empty string.
 */
#include "engine/codec/Md5.h"

#include <openssl/evp.h>

#include <cstdio>

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
    std::string out;
    out.reserve(len * 2);
    // Two digits and the terminator.
    char buf[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", md[i]);
        out += buf;
    }
    return out;
}

}  // namespace engine
