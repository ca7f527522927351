/*
 * Carries records between objects and JSON text, with ParseText and WriteText fixing the format
 * for both directions. Single records go through Deserialize and lists through ReadList; both end
 * in the virtual DeserializeValue, which a readable record overrides. ReadList creates and stores
 * its objects through callbacks, so only the header's templates need the concrete type.
 */
#include "game/IDataCell.h"

#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"

namespace pellum::levelmaker {

std::string IDataCell::WriteText(const engine::JsonValue& value) { return engine::WriteGameJson(value); }

engine::JsonParseResult IDataCell::ParseText(std::string_view json) {
    return engine::ParseJson(json, {.numbersAsFloat = true, .lenient = true});
}

std::string IDataCell::Serialize() const { return WriteText(engine::JsonValue(SerializeTable())); }

bool IDataCell::Deserialize(std::string_view json, std::string* error) {
    engine::JsonParseResult parsed = ParseText(json);
    if (!parsed) {
        if (error) *error = parsed.error;
        return false;
    }
    return DeserializeValue(*parsed.value, error);
}

// Failing here, instead of succeeding with nothing read, makes ReadList report an element whose
// type has no override.
bool IDataCell::DeserializeValue(const engine::JsonValue&, std::string* error) {
    if (error) *error = "record has no JSON form";
    return false;
}

// Adds to the report without clearing it, so a reused report mixes the results of several calls.
void IDataCell::ReadList(std::string_view json, const std::function<std::shared_ptr<IDataCell>()>& create,
                         const std::function<void(std::shared_ptr<IDataCell>)>& add, ListReadReport* report) {
    engine::JsonParseResult parsed = ParseText(json);
    std::string error;
    if (!parsed) error = parsed.error;
    else if (!parsed.value->IsArray()) error = "the list text is not a JSON array";
    if (!error.empty()) {
        engine::Log::Warning("DeserializeList: " + error + "; the list is empty");
        if (report) report->error = error;
        return;
    }
    for (const std::string& repair : parsed.repairs) {
        engine::Log::Warning("DeserializeList: " + repair);
        if (report) report->repairs.push_back(repair);
    }
    const engine::JsonArray& items = parsed.value->AsArray();
    for (size_t i = 0; i < items.size(); ++i) {
        // A fresh object for each element means a half-read one is dropped on failure. If element
        // 1 of three fails, elements 0 and 2 are added and the report holds index 1, the place in
        // the text and not in the result.
        std::shared_ptr<IDataCell> r = create();
        std::string why;
        if (r->DeserializeValue(items[i], &why)) {
            add(std::move(r));
            continue;
        }
        engine::Log::Error("DeserializeList: record " + std::to_string(i) + " skipped: " + why);
        if (report) report->skipped.push_back({i, why});
    }
}

}  // namespace pellum::levelmaker
