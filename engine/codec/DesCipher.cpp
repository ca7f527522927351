/*
 * Encrypts and decrypts byte strings with DES-CBC and turns hex text into 8-byte blocks. Both
 * directions go through Run, which takes the cipher from a context that the first caller sets up
 * and later calls share. Each call has its own EVP_CIPHER_CTX, so the shared part is only read.
 */
#include "engine/codec/DesCipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

// One context for the life of the process; never freed, so that no static
// destructor races a late user.
struct DesContext {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* cipher = nullptr;
};

// The static initializer runs once, even with several threads calling. A failure is kept too:
// cipher stays null and there is no second attempt.
const DesContext& Context() {
    static const DesContext instance = [] {
        DesContext d;
        d.ctx = OSSL_LIB_CTX_new();
        if (!d.ctx) return d;
        // Loading one provider explicitly drops the implicit default, so both.
        if (!OSSL_PROVIDER_load(d.ctx, "legacy") || !OSSL_PROVIDER_load(d.ctx, "default")) return d;
        d.cipher = EVP_CIPHER_fetch(d.ctx, "DES-CBC", nullptr);
        return d;
    }();
    return instance;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> Run(std::string_view in, const DesKey& key, const DesIv& iv, bool encrypt) {
    const DesContext& d = Context();
    // The 16 spare bytes are counted here so that the output length still fits an int.
    if (!d.cipher || in.size() > static_cast<size_t>(INT_MAX - 16)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> c(EVP_CIPHER_CTX_new());
    if (!c) return std::nullopt;
    if (EVP_CipherInit_ex2(c.get(), d.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;
    // Padding adds 1 to 8 bytes, so 16 spare bytes are enough: 8 bytes of plain text become 16 of
    // cipher text.
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(c.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Encryption writes the padded last block here; decryption checks and strips the padding. Five
    // plain bytes give n1 = 0 and n2 = 8.
    if (EVP_CipherFinal_ex(c.get(), o + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

}  // namespace

std::optional<std::string> DesCbcEncrypt(std::string_view plain, const DesKey& key, const DesIv& iv) {
    return Run(plain, key, iv, true);
}

std::optional<std::string> DesCbcDecrypt(std::string_view cipher, const DesKey& key, const DesIv& iv) {
    // Padding makes even an empty plain text one block long, so empty input cannot be cipher text.
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return Run(cipher, key, iv, false);
}

bool DesCipherAvailable() { return Context().cipher != nullptr; }

std::optional<std::array<uint8_t, 8>> ParseHex8(std::string_view hex) {
    if (hex.size() != 16) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::array<uint8_t, 8> out{};
    for (size_t i = 0; i < 8; ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "1F" gives 1 * 16 + 15 = 31.
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

}  // namespace engine
