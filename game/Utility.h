#pragma once
// Text converters of the level data. Every stored value is read through its
// text, culture-neutral. A converter answers nothing for a text it cannot
// convert; an empty text gives the default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "game/EnumNames.h"

namespace pellum::levelmaker {

class InteractItemParam;

class Utility {
public:
    static std::optional<int32_t> StringToInt32(std::string_view val, int32_t defaultVal);
    static std::optional<uint32_t> StringToUInt32(std::string_view val, uint32_t defaultVal);
    // Finite values only: "1e39" or "inf" are not convertible.
    static std::optional<float> StringToSingle(std::string_view val, float defaultVal);
    static std::string StringToString(std::string_view val, std::string_view defaultVal);
    // "True" / "False" in any case.
    static std::optional<bool> StringToBoolean(std::string_view val, bool defaultVal);

    template <class T>
    static std::optional<T> StringToEnum(std::string_view val, T defaultVal) {
        if (val.empty()) return defaultVal;
        return EnumFromText<T>(val);
    }

    // A type's name as people read it: a registered class's registry name,
    // otherwise the C++ name with "::" written as "." ("double",
    // "engine.Vector3").
    static std::string ReadableTypeName(const std::type_info& type);

    // Dispatches on T; any other T logs "Not Support Type: {0} Convert!"
    // with the type's readable name ("double", "engine.Vector3") and
    // answers nothing.
    template <class T>
    static std::optional<T> StringToGeneral(std::string_view val, T defaultVal) {
        if constexpr (std::is_same_v<T, int32_t>) return StringToInt32(val, defaultVal);
        else if constexpr (std::is_same_v<T, uint32_t>) return StringToUInt32(val, defaultVal);
        else if constexpr (std::is_same_v<T, float>) return StringToSingle(val, defaultVal);
        else if constexpr (std::is_same_v<T, bool>) return StringToBoolean(val, defaultVal);
        else if constexpr (std::is_same_v<T, std::string>) return StringToString(val, defaultVal);
        else {
            engine::Log::Error("Not Support Type: " + ReadableTypeName(typeid(T)) + " Convert!");
            return std::nullopt;
        }
    }

    // A new record of the class "pellum.levelmaker." + className; logs an
    // error and answers nothing when there is no such parameter class.
    static std::shared_ptr<InteractItemParam> CreateInteractItemParam(std::string_view className);

    // The text a number is read through when a text field holds a number:
    // integral values as plain digits, others as the shortest text that
    // reads back as the same float.
    static std::string NumberText(float value);
};

}  // namespace pellum::levelmaker
