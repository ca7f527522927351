#pragma once
// Enumerations stored by member name. Each stored enumeration specialises
// EnumInfo<E> with its type name and its members in declaration order.
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/TextNumber.h"

namespace pellum::levelmaker {

template <class E>
struct EnumInfo;  // static constexpr std::string_view kTypeName; static constexpr std::array<std::pair<std::string_view, E>, N> kMembers;

template <class E>
std::string_view EnumToName(E value) {
    for (const auto& [name, v] : EnumInfo<E>::kMembers)
        if (v == value) return name;
    return {};
}

// A member by name, ignoring case, or by the decimal text of a member's
// value ("13"); white space around the text is ignored. Values that are not
// members are refused even as numbers, so a stored number always names a
// real member.
template <class E>
std::optional<E> EnumFromText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
    };
    for (const auto& [name, v] : EnumInfo<E>::kMembers)
        if (sameIgnoringCase(name, text)) return v;
    std::optional<int32_t> n = engine::ParseInt32(text);
    if (!n) return std::nullopt;
    for (const auto& [name, v] : EnumInfo<E>::kMembers)
        if (static_cast<long long>(v) == *n) return v;
    return std::nullopt;
}

}  // namespace pellum::levelmaker
