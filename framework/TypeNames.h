#pragma once
// Class names as the game prints and looks them up: the full dotted name
// ("orvane.indiegame.GameFlow") and the simple name ("GameFlow").
// Registered classes answer with their registry name; others with their
// C++ name, "::" written as ".".
#include <string>
#include <typeinfo>

namespace pellum::common {

std::string FullTypeName(const std::type_info& type);
std::string SimpleTypeName(const std::type_info& type);
// True when `type` is registered with the engine's type registry.
bool IsRegisteredType(const std::type_info& type);

template <class T> std::string FullTypeNameOf() { return FullTypeName(typeid(T)); }
template <class T> std::string SimpleTypeNameOf() { return SimpleTypeName(typeid(T)); }

}  // namespace pellum::common
