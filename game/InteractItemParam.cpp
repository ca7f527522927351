/*
 * Reads and writes the part shared by parameter records: the class name and the raw JSON text.
 * DeserializeValue checks the shape and passes on to DeserializeTable, which hands the remaining
 * keys to the subclass's ReadFields. Clone replays the kept text into a new record of the named
 * class.
 */
#include "game/InteractItemParam.h"

#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"
#include "game/Utility.h"
#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

engine::JsonObject InteractItemParam::SerializeTable() const {
    engine::JsonObject t;
    t.Set("paramType", paramType);
    return t;
}

bool InteractItemParam::DeserializeValue(const engine::JsonValue& value, std::string* error) {
    if (!value.IsObject()) {
        if (error) *error = "a parameter must be a JSON object";
        return false;
    }
    return DeserializeTable(value.AsObject(), error);
}

bool InteractItemParam::DeserializeTable(const engine::JsonObject& table, std::string* error) {
    // The text is kept before anything is read, so innerJson holds the new table even when a field
    // then fails.
    innerJson = engine::WriteGameJson(table);
    try {
        std::string type;
        detail::ReadString(table, "paramType", type);
        // Without a name in the table, the one set by the constructor stays.
        if (!type.empty()) paramType = type;
        ReadFields(table);
    } catch (const detail::ReadError& e) {
        if (error) *error = paramType + ": " + e.what();
        return false;
    }
    return true;
}

std::shared_ptr<InteractItemParam> InteractItemParam::Clone() const {
    std::shared_ptr<InteractItemParam> p = Utility::CreateInteractItemParam(paramType);
    if (!p) return nullptr;
    std::string why;
    if (!p->Deserialize(innerJson, &why)) {
        engine::Log::Error("InteractItemParam Clone Error: " + why);
        return nullptr;
    }
    return p;
}

}  // namespace pellum::levelmaker
