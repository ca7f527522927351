/*
 * Turns C++ type information into dotted names. The engine's type registry is asked first, and a
 * type it does not list falls back to its demangled C++ name with dots for the scope marks. The
 * same type can therefore be named differently before and after its module registers it.
 */
#include "framework/TypeNames.h"

#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>

namespace pellum::common {

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free. The view below may point into it,
    // so d has to live until the copy is finished.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw name is used, so the result is still usable as text.
    std::string_view raw = status == 0 && d ? d.get() : type.name();
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            out += '.';
            // Skips the second colon, so a::B becomes a.B; a single colon is copied unchanged.
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

}  // namespace

bool IsRegisteredType(const std::type_info& type) {
    return engine::TypeRegistry::Instance().Find(std::type_index(type)) != nullptr;
}

std::string FullTypeName(const std::type_info& type) {
    if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(std::type_index(type))) return t->fullName;
    return Demangled(type);
}

std::string SimpleTypeName(const std::type_info& type) {
    if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(std::type_index(type))) return t->simpleName;
    std::string full = Demangled(type);
    // The last dot outside template arguments ("a.Owner<b.X>" -> "Owner<b.X>").
    int depth = 0;
    // Stays npos when no dot lies outside the angle brackets, as for int, and the whole name is
    // then returned.
    size_t cut = std::string::npos;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        else if (full[i] == '>') --depth;
        else if (full[i] == '.' && depth == 0) cut = i;
    }
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

}  // namespace pellum::common
