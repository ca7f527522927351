/*
 * Fills typed record fields from JSON. A reader looks up its key, and scalars mostly go through
 * ScalarText and a Utility converter, so 5 and "5" can both fill an integer field; vectors and
 * lists are built from the same pieces. Failures throw through Fail before the field is assigned,
 * so that field keeps its old value, but fields read earlier are not rolled back.
 */
#include "game/detail/FieldReader.h"

#include <cmath>

#include "engine/codec/GameJsonWriter.h"

namespace pellum::levelmaker::detail {

using engine::JsonObject;
using engine::JsonValue;

// Fail("hp", "number out of range") gives: field "hp": number out of range.
void Fail(std::string_view key, std::string_view what) {
    throw ReadError("field \"" + std::string(key) + "\": " + std::string(what));
}

std::optional<std::string> ScalarText(std::string_view key, const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null: return std::nullopt;
        case JsonValue::Kind::String: return v.AsString();
        case JsonValue::Kind::Number:
            // Tested before the conversion, so an infinity or NaN cannot turn into text that a
            // string field would accept.
            if (!std::isfinite(v.AsFloat())) Fail(key, "number out of range");
            return Utility::NumberText(v.AsFloat());
        case JsonValue::Kind::Bool: return std::string(v.AsBool() ? "True" : "False");
        // Fail does not return, so no path runs off the end of the function.
        default: Fail(key, std::string("expected a single value, found ") + (v.IsArray() ? "an array" : "an object"));
    }
}

namespace {

// Error texts quote the offending value, shortened: a huge string must not
// flood the log.
std::string Quoted(std::string_view text) {
    // A text of 40 chars is quoted whole; one of 41 shows its first 40, with the dots after the
    // closing quote.
    constexpr size_t kMax = 40;
    if (text.size() <= kMax) return engine::QuoteGameString(text);
    return engine::QuoteGameString(text.substr(0, kMax)) + "...";
}

// Numbers skip the text step. Null and empty text both give `current`, which is how ReadFloat
// leaves its field unchanged.
float FloatOf(std::string_view key, const JsonValue& v, float current) {
    if (v.IsNumber()) {
        float f = v.AsFloat();
        if (!std::isfinite(f)) Fail(key, "number out of range");
        return f;
    }
    std::optional<std::string> text = ScalarText(key, v);
    if (!text) return current;
    std::optional<float> f = Utility::StringToSingle(*text, current);
    if (!f) Fail(key, Quoted(*text) + " is not a number");
    return *f;
}

engine::Vector3 VectorOf(std::string_view key, const JsonValue& v) {
    if (!v.IsObject()) Fail(key, "expected a vector object {\"x\", \"y\", \"z\"}");
    engine::Vector3 out;
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const JsonValue* c = v.Find(names[i]);
        // Null must be refused here, because FloatOf would quietly turn it into the 0 passed as
        // `current`.
        if (!c || c->IsNull()) Fail(key, std::string("vector lacks \"") + names[i] + "\"");
        out[i] = FloatOf(key, *c, 0);
    }
    return out;
}

}  // namespace

void ReadInt(const JsonObject& t, std::string_view key, int32_t& field) {
    const JsonValue* v = t.Find(key);
    if (!v) return;
    std::optional<std::string> text = ScalarText(key, *v);
    if (!text) return;
    // The field's own value is the default, so an empty text changes nothing.
    std::optional<int32_t> i = Utility::StringToInt32(*text, field);
    if (!i) Fail(key, Quoted(*text) + " is not a 32-bit integer");
    field = *i;
}

void ReadFloat(const JsonObject& t, std::string_view key, float& field) {
    const JsonValue* v = t.Find(key);
    if (v) field = FloatOf(key, *v, field);
}

void ReadString(const JsonObject& t, std::string_view key, std::string& field) {
    const JsonValue* v = t.Find(key);
    if (!v) return;
    std::optional<std::string> text = ScalarText(key, *v);
    // Empty text means the default here too: "" keeps the field's present string and does not
    // clear it.
    if (text) field = Utility::StringToString(*text, field);
}

void ReadBool(const JsonObject& t, std::string_view key, bool& field) {
    const JsonValue* v = t.Find(key);
    if (!v) return;
    // Real booleans are taken directly; the text path below serves strings such as "true".
    if (v->IsBool()) { field = v->AsBool(); return; }
    std::optional<std::string> text = ScalarText(key, *v);
    if (!text) return;
    std::optional<bool> b = Utility::StringToBoolean(*text, field);
    if (!b) Fail(key, Quoted(*text) + " is not True or False");
    field = *b;
}

void ReadVector(const JsonObject& t, std::string_view key, engine::Vector3& field) {
    const JsonValue* v = t.Find(key);
    if (v && !v->IsNull()) field = VectorOf(key, *v);
}

void ReadVectorList(const JsonObject& t, std::string_view key, std::vector<engine::Vector3>& field) {
    const JsonValue* v = t.Find(key);
    if (!v || v->IsNull()) return;
    if (!v->IsArray()) Fail(key, "expected an array of vector objects");
    // Built aside, so a bad element throws before the field changes. A valid array replaces the
    // whole list, and [] empties it.
    std::vector<engine::Vector3> out;
    out.reserve(v->AsArray().size());
    for (const JsonValue& e : v->AsArray()) out.push_back(VectorOf(key, e));
    field = std::move(out);
}

void ReadStringList(const JsonObject& t, std::string_view key, std::vector<std::string>& field) {
    const JsonValue* v = t.Find(key);
    if (!v || v->IsNull()) return;
    if (!v->IsArray()) Fail(key, "expected an array of strings");
    std::vector<std::string> out;
    out.reserve(v->AsArray().size());
    // A null element becomes an empty string, so later entries keep their positions; in a vector
    // list a null element is an error.
    for (const JsonValue& e : v->AsArray()) out.push_back(ScalarText(key, e).value_or(std::string()));
    field = std::move(out);
}

// Writes all three components, zeros included, because VectorOf rejects an object that lacks one.
JsonValue VectorToJson(const engine::Vector3& v) {
    JsonObject o;
    o.Set("x", v.x);
    o.Set("y", v.y);
    o.Set("z", v.z);
    return JsonValue(std::move(o));
}

}  // namespace pellum::levelmaker::detail
