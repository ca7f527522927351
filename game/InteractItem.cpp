/*
 * Stores and loads one level item together with its list of parameter records. Loading goes
 * through the plain fields first and the parameters after them, where each element is read twice:
 * once to learn its class and once into a record of that class. The same per-record
 * SerializeTable, DeserializeValue and Clone calls carry the work, so the item needs no knowledge
 * of concrete parameter classes.
 */
#include "game/InteractItem.h"

#include "game/Utility.h"
#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

using namespace detail;

engine::JsonObject InteractItem::SerializeTable() const {
    engine::JsonObject t;
    // A field equal to the default in the header gets no key, so changing a default there changes
    // what existing files mean. An item of mode Touch, for example, has no "mode" key.
    if (type != InteractItemType::None) WriteEnum(t, "type", type);
    if (modelId != 0) t.Set("modelId", modelId);
    if (!displayName.empty()) t.Set("displayName", displayName);
    if (!IsZero(position)) t.Set("position", VectorToJson(position));
    if (!IsZero(rotation)) t.Set("rotation", VectorToJson(rotation));
    if (!IsZero(scale)) t.Set("scale", VectorToJson(scale));
    if (mode != InteractModel::Touch) WriteEnum(t, "mode", mode);
    if (!simpleData.empty()) t.Set("simpleData", simpleData);
    if (!simpleData2.empty()) t.Set("simpleData2", simpleData2);
    if (!simpleData3.empty()) t.Set("simpleData3", simpleData3);
    t.Set("parameters", SerializeParams());
    return t;
}

// Fields are assigned one by one, so after a false return those before the bad one already hold
// their new values.
bool InteractItem::DeserializeValue(const engine::JsonValue& value, std::string* error) {
    if (!value.IsObject()) {
        if (error) *error = "an item must be a JSON object";
        return false;
    }
    const engine::JsonObject& t = value.AsObject();
    try {
        ReadEnum(t, "type", type);
        ReadInt(t, "modelId", modelId);
        ReadString(t, "displayName", displayName);
        ReadVector(t, "position", position);
        ReadVector(t, "rotation", rotation);
        ReadVector(t, "scale", scale);
        ReadEnum(t, "mode", mode);
        ReadString(t, "simpleData", simpleData);
        ReadString(t, "simpleData2", simpleData2);
        ReadString(t, "simpleData3", simpleData3);
    } catch (const ReadError& e) {
        if (error) *error = e.what();
        return false;
    }
    const engine::JsonValue* params = t.Find("parameters");
    // A missing or null list is not an error and leaves the current parameters as they were; an
    // empty array clears them.
    if (!params || params->IsNull()) return true;
    if (!params->IsArray()) {
        if (error) *error = "field \"parameters\": expected an array of parameter objects";
        return false;
    }
    return DeserializeParams(params->AsArray(), error);
}

engine::JsonArray InteractItem::SerializeParams() const {
    engine::JsonArray a;
    a.reserve(parameters.size());
    // Empty pointers are skipped, so the array can be shorter than the list.
    for (const auto& p : parameters)
        if (p) a.emplace_back(p->SerializeTable());
    return a;
}

bool InteractItem::DeserializeParams(const engine::JsonArray& list, std::string* error) {
    // The new list is built aside and moved in only at the end, so one bad element leaves the old
    // parameters untouched.
    std::vector<std::shared_ptr<InteractItemParam>> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        auto fail = [&](const std::string& why) {
            if (error) *error = "parameter " + std::to_string(i) + ": " + why;
            return false;
        };
        // A plain record first learns the class name from the element.
        InteractItemParam probe;
        std::string why;
        if (!probe.DeserializeValue(list[i], &why)) return fail(why);
        std::shared_ptr<InteractItemParam> p = Utility::CreateInteractItemParam(probe.paramType);
        if (!p) return fail("unknown paramType \"" + probe.paramType + "\"");
        // This second read goes through the virtual ReadFields of the concrete class, which the
        // probe does not have.
        if (!p->DeserializeValue(list[i], &why)) return fail(why);
        out.push_back(std::move(p));
    }
    parameters = std::move(out);
    return true;
}

std::shared_ptr<InteractItem> InteractItem::Clone() const {
    // The copy first shares the parameter records with this item. Clearing its own list drops only
    // those shared pointers, and separate copies then take their place.
    auto c = std::make_shared<InteractItem>(*this);
    c->parameters.clear();
    c->parameters.reserve(parameters.size());
    for (const auto& p : parameters)
        if (p)
            if (auto copy = p->Clone()) c->parameters.push_back(std::move(copy));
    return c;
}

}  // namespace pellum::levelmaker
