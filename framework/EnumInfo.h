#pragma once
// Member names and description texts of enumerations, for code that looks
// enumerations up by name or shows their descriptions (button captions,
// tool lists). An enumeration takes part by specialising EnumInfo:
//
//   enum class MessageButton { None = 0, Yes = 1, OK = 2 };
//   template <> struct pellum::common::EnumInfo<MessageButton> {
//       static constexpr std::array<EnumMember<MessageButton>, 3> kMembers{{
//           {"None", MessageButton::None},            // no description
//           {"Yes", MessageButton::Yes, "#Yes"},
//           {"OK", MessageButton::OK, "#OK"},
//       }};
//   };
//
// kMembers lists every member once, in declaration order. A member's
// description is nullptr when it has none (distinct from an empty text).
#include <array>
#include <cctype>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::common {

template <class E>
struct EnumMember {
    const char* name;
    E value;
    const char* description = nullptr;
};

template <class E>
struct EnumInfo;  // specialise with: static constexpr std::array<EnumMember<E>, N> kMembers

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { EnumInfo<E>::kMembers; };

// The member of that value, or nullptr for a value that is no member.
template <DescribedEnum E>
constexpr const EnumMember<E>* FindEnumMember(E value) {
    for (const auto& m : EnumInfo<E>::kMembers)
        if (m.value == value) return &m;
    return nullptr;
}

// The member name; empty for a value that is no member.
template <DescribedEnum E>
std::string EnumName(E value) {
    const EnumMember<E>* m = FindEnumMember(value);
    return m ? std::string(m->name) : std::string();
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The member of that name, ignoring case.
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& m : EnumInfo<E>::kMembers)
        if (EqualsIgnoreCase(m.name, name)) return m.value;
    return std::nullopt;
}

// Descriptions of all members in declaration order; nullopt where a member
// has none.
template <DescribedEnum E>
std::vector<std::optional<std::string>> EnumDescriptions() {
    std::vector<std::optional<std::string>> out;
    for (const auto& m : EnumInfo<E>::kMembers)
        out.push_back(m.description ? std::optional<std::string>(m.description) : std::nullopt);
    return out;
}

}  // namespace pellum::common
