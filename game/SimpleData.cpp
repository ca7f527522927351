/*
 * Converts a list of wall corners to and from JSON, changing the record only when the whole read
 * succeeds.
 */
#include "game/SimpleData.h"

#include "engine/codec/Json.h"
#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

bool SimpleData::FromJsonOverwrite(std::string_view json) {
    engine::JsonParseResult parsed = engine::ParseJson(json, {.numbersAsFloat = true, .lenient = true});
    if (!parsed || !parsed.value->IsObject()) return false;
    try {
        // Reads into a copy, so an error halfway through the list leaves `positions` untouched.
        // The copy starts with the current corners, which is what keeps them when the key is
        // absent.
        std::vector<engine::Vector3> read = positions;
        detail::ReadVectorList(parsed.value->AsObject(), "positions", read);
        positions = std::move(read);
    } catch (const detail::ReadError&) {
        return false;
    }
    return true;
}

std::string SimpleData::ToJson() const {
    engine::JsonArray a;
    for (const auto& p : positions) a.push_back(detail::VectorToJson(p));
    engine::JsonObject o;
    o.Set("positions", std::move(a));
    return engine::WriteJson(engine::JsonValue(std::move(o)));
}

}  // namespace pellum::levelmaker
