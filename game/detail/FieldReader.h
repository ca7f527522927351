#pragma once
// Field readers and writers shared by the level records. Internal to
// levelmaker: readers throw ReadError, which the public Deserialize
// functions turn into a false result and a message.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/math/Vector.h"
#include "game/EnumNames.h"
#include "game/Utility.h"

namespace pellum::levelmaker::detail {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string_view key, std::string_view what);

// The text of a scalar value (strings as they are, numbers by
// Utility::NumberText, booleans "True"/"False"); nothing for null; arrays
// and objects are a ReadError.
std::optional<std::string> ScalarText(std::string_view key, const engine::JsonValue& v);

// Each reads `key` if present and not null; absent keys leave the field.
void ReadInt(const engine::JsonObject& t, std::string_view key, int32_t& field);
void ReadFloat(const engine::JsonObject& t, std::string_view key, float& field);
void ReadString(const engine::JsonObject& t, std::string_view key, std::string& field);
void ReadBool(const engine::JsonObject& t, std::string_view key, bool& field);
void ReadVector(const engine::JsonObject& t, std::string_view key, engine::Vector3& field);
void ReadVectorList(const engine::JsonObject& t, std::string_view key, std::vector<engine::Vector3>& field);
void ReadStringList(const engine::JsonObject& t, std::string_view key, std::vector<std::string>& field);

template <class E>
void ReadEnum(const engine::JsonObject& t, std::string_view key, E& field) {
    const engine::JsonValue* v = t.Find(key);
    if (!v) return;
    std::optional<std::string> text = ScalarText(key, *v);
    if (!text) return;
    std::optional<E> e = Utility::StringToEnum<E>(*text, field);
    if (!e) Fail(key, "unknown " + std::string(EnumInfo<E>::kTypeName) + " \"" + *text + "\"");
    field = *e;
}

engine::JsonValue VectorToJson(const engine::Vector3& v);
inline bool IsZero(const engine::Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

template <class E>
void WriteEnum(engine::JsonObject& t, std::string_view key, E value) {
    t.Set(std::string(key), engine::JsonValue(std::string(EnumToName(value))));
}

}  // namespace pellum::levelmaker::detail
