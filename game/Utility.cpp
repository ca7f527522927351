/*
 * Turns level and save text into typed values, floats into short text, and class names into
 * parameter records. The numeric and bool parsers share one rule: empty text gives the default,
 * while unreadable text gives nullopt, so callers can tell a blank from a mistake. The save store
 * depends on NumberText and StringToSingle agreeing, as it writes floats with one and reads them
 * with the other.
 */
#include "game/Utility.h"

#include <cxxabi.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <typeindex>

#include "game/IIParam_Camera.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"

#include "engine/core/TextNumber.h"
#include "engine/core/TypeRegistry.h"

namespace pellum::levelmaker {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

using Factory = std::function<std::shared_ptr<InteractItemParam>()>;

const std::map<std::string, Factory, std::less<>>& ParamClasses() {
    // A new parameter class must be added here under its full dotted name, or
    // CreateInteractItemParam logs an error and returns null for it.
    static const std::map<std::string, Factory, std::less<>> classes = {
        {"pellum.levelmaker.InteractItemParam", [] { return std::make_shared<InteractItemParam>(); }},
        {"pellum.levelmaker.IIParam_Collider", [] { return std::make_shared<IIParam_Collider>(); }},
        {"pellum.levelmaker.IIParam_Move", [] { return std::make_shared<IIParam_Move>(); }},
        {"pellum.levelmaker.IIParam_Camera", [] { return std::make_shared<IIParam_Camera>(); }},
    };
    return classes;
}

// Classes of the level namespace that exist but are not parameter records.
bool IsOtherLevelClass(std::string_view fullName) {
    // This list affects only which error is logged; nothing in it can be created.
    for (std::string_view n : {"pellum.levelmaker.InteractItem", "pellum.levelmaker.IDataCell",
                               "pellum.levelmaker.SimpleData", "pellum.levelmaker.LMAssets",
                               "pellum.levelmaker.DataFileManager", "pellum.levelmaker.Utility"})
        if (n == fullName) return true;
    return false;
}

}  // namespace

std::optional<int32_t> Utility::StringToInt32(std::string_view val, int32_t defaultVal) {
    if (val.empty()) return defaultVal;
    return engine::ParseInt32(val);
}

std::optional<uint32_t> Utility::StringToUInt32(std::string_view val, uint32_t defaultVal) {
    if (val.empty()) return defaultVal;
    return engine::ParseUInt32(val);
}

std::optional<float> Utility::StringToSingle(std::string_view val, float defaultVal) {
    if (val.empty()) return defaultVal;
    std::string_view s = Trim(val);
    // from_chars does not accept a leading plus, so it is dropped: " +1.5 " reads as 1.5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Text made of blanks or a lone "+" is unreadable, not empty, so it does not give the default.
    if (s.empty()) return std::nullopt;
    float out = 0;
    // from_chars ignores the locale, so the decimal separator is a point on any system; exponents
    // such as "1e3" are accepted.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // The whole text must be used up, which refuses "1.5x". The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::string Utility::StringToString(std::string_view val, std::string_view defaultVal) {
    return std::string(val.empty() ? defaultVal : val);
}

std::optional<bool> Utility::StringToBoolean(std::string_view val, bool defaultVal) {
    if (val.empty()) return defaultVal;
    std::string lower(Trim(val));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::shared_ptr<InteractItemParam> Utility::CreateInteractItemParam(std::string_view className) {
    std::string fullName = "pellum.levelmaker." + std::string(className);
    auto it = ParamClasses().find(fullName);
    if (it != ParamClasses().end()) return it->second();
    if (IsOtherLevelClass(fullName))
        engine::Log::Error("CreateInteractItemParam Error: " + fullName + " is not a parameter record");
    else
        engine::Log::Error("CreateInteractItemParam Error: no class " + fullName);
    return nullptr;
}

std::string Utility::ReadableTypeName(const std::type_info& type) {
    // A registered name wins; demangling is the fallback for other types.
    if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(std::type_index(type))) return t->fullName;
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : type.name();
    // Gives the dotted form that the registry names use: "a::b::C" becomes "a.b.C".
    for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    return name;
}

std::string Utility::NumberText(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    // Whole numbers below 1e15 are written without a point or exponent, so 3 gives "3" and integer
    // parsers can read it. Negative zero is turned into "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        return std::string(buf) == "-0" ? "0" : buf;
    }
    // Takes the fewest digits that read back to the same float: 0.1f stops at one digit, a third
    // at eight ("0.33333334"). Nine digits are enough for any float, so the loop ends with an
    // exact text.
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace pellum::levelmaker
