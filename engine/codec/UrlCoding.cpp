/*
 * Turns bytes into percent-escaped text and back, and tests a URL's scheme. The two encoders go
 * byte by byte and share AppendEscaped; they differ in the bytes they leave alone and in how they
 * write a space. Both test letters by ASCII range, so the locale cannot change their output.
 */
#include "engine/codec/UrlCoding.h"

#include <cctype>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// c must be unsigned, or a byte above 127 would index before kHex. Byte 0x2F gives 2 and 15, so
// "%2F".
void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendFormPart(std::string& out, std::string_view s) {
    for (unsigned char c : s) {
        if (IsAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_') out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else AppendEscaped(out, c);
    }
}

}  // namespace

std::string PercentEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else AppendEscaped(out, c);
    }
    return out;
}

std::string PercentUnescape(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text, so a final "%4" stays as written; "%41" gives 4 *
        // 16 + 1 = 65, "A".
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Works even when the first name and value are empty, since "=" has been written by then.
        if (!out.empty()) out += '&';
        AppendFormPart(out, name);
        out += '=';
        AppendFormPart(out, value);
    }
    return out;
}

bool HasScheme(std::string_view url, std::string_view scheme) {
    // The length test comes first because substr throws when its start is past the end.
    if (url.size() < scheme.size() + 3 || url.substr(scheme.size(), 3) != "://") return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace engine
