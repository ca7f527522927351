#include "engine/codec/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
const std::string kEmptyString;
const JsonArray kEmptyArray;
const JsonObject kEmptyObject;
const JsonValue kNull;
}  // namespace

const JsonValue* JsonObject::Find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
JsonValue* JsonObject::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
JsonValue& JsonObject::Set(std::string key, JsonValue v) {
    if (JsonValue* f = Find(key)) { *f = std::move(v); return *f; }
    entries_.emplace_back(std::move(key), std::move(v));
    return entries_.back().second;
}
JsonValue& JsonObject::operator[](const std::string& key) {
    if (JsonValue* f = Find(key)) return *f;
    entries_.emplace_back(key, JsonValue());
    return entries_.back().second;
}
bool JsonObject::Erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == key) { entries_.erase(it); return true; }
    return false;
}

JsonValue::JsonValue(const JsonValue& o) { *this = o; }
JsonValue& JsonValue::operator=(const JsonValue& o) {
    if (this == &o) return *this;
    // Deep copy so that values behave as values.
    switch (o.GetKind()) {
        case Kind::Array: v_ = std::make_shared<JsonArray>(*std::get<4>(o.v_)); break;
        case Kind::Object: v_ = std::make_shared<JsonObject>(*std::get<5>(o.v_)); break;
        default: v_ = o.v_; break;
    }
    return *this;
}

bool JsonValue::AsBool(bool fb) const { return IsBool() ? std::get<1>(v_) : fb; }
double JsonValue::AsNumber(double fb) const { return IsNumber() ? std::get<2>(v_) : fb; }
int JsonValue::AsInt(int fb) const {
    if (!IsNumber()) return fb;
    double d = std::get<2>(v_);
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return fb;
    return static_cast<int>(d);
}
const std::string& JsonValue::AsString() const { return IsString() ? std::get<3>(v_) : kEmptyString; }
std::string JsonValue::AsString(const std::string& fb) const { return IsString() ? std::get<3>(v_) : fb; }
const JsonArray& JsonValue::AsArray() const { return IsArray() ? *std::get<4>(v_) : kEmptyArray; }
const JsonObject& JsonValue::AsObject() const { return IsObject() ? *std::get<5>(v_) : kEmptyObject; }
JsonArray& JsonValue::MutableArray() {
    if (!IsArray()) v_ = std::make_shared<JsonArray>();
    return *std::get<4>(v_);
}
JsonObject& JsonValue::MutableObject() {
    if (!IsObject()) v_ = std::make_shared<JsonObject>();
    return *std::get<5>(v_);
}
const JsonValue* JsonValue::Find(std::string_view key) const { return IsObject() ? AsObject().Find(key) : nullptr; }
const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonValue* f = Find(key);
    return f ? *f : kNull;
}

bool JsonValue::operator==(const JsonValue& o) const {
    if (GetKind() != o.GetKind()) return false;
    switch (GetKind()) {
        case Kind::Null: return true;
        case Kind::Bool: return AsBool() == o.AsBool();
        case Kind::Number: return AsNumber() == o.AsNumber();
        case Kind::String: return AsString() == o.AsString();
        case Kind::Array: return AsArray() == o.AsArray();
        case Kind::Object: {
            const auto& a = AsObject();
            const auto& b = o.AsObject();
            if (a.Size() != b.Size()) return false;
            for (auto& [k, v] : a) {
                const JsonValue* bv = b.Find(k);
                if (!bv || !(*bv == v)) return false;
            }
            return true;
        }
    }
    return false;
}

namespace {

// SAX handler that builds our tree directly (keeps key order, bounds depth).
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(const JsonParseOptions& o) : opt_(o) {}
    std::optional<JsonValue> result;
    std::string error;

    bool null() override { return Put(JsonValue()); }
    bool boolean(bool v) override { return Put(JsonValue(v)); }
    bool number_integer(number_integer_t v) override { return Num(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Num(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Num(v); }
    bool string(string_t& v) override { return Put(JsonValue(std::move(v))); }
    bool binary(binary_t&) override { return Put(JsonValue()); }
    bool start_object(std::size_t) override { return Open(JsonValue(JsonObject())); }
    bool key(string_t& k) override { keys_.back() = std::move(k); return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue(JsonArray())); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        error = "JSON parse error at byte " + std::to_string(pos) + ": " + ex.what();
        return false;
    }

private:
    bool Num(double d) {
        if (opt_.numbersAsFloat) d = static_cast<double>(static_cast<float>(d));
        return Put(JsonValue(d));
    }
    bool Open(JsonValue v) {
        if (static_cast<int>(stack_.size()) >= opt_.maxDepth) {
            error = "JSON nesting deeper than " + std::to_string(opt_.maxDepth);
            return false;
        }
        stack_.push_back(std::move(v));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        JsonValue v = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        return Put(std::move(v));
    }
    bool Put(JsonValue v) {
        if (stack_.empty()) { result = std::move(v); return true; }
        JsonValue& top = stack_.back();
        if (top.IsArray()) top.MutableArray().push_back(std::move(v));
        else top.MutableObject().Set(keys_.back(), std::move(v));
        return true;
    }
    JsonParseOptions opt_;
    std::vector<JsonValue> stack_;
    std::vector<std::string> keys_;
};

void WriteString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void WriteNumber(std::string& out, double d) {
    if (!std::isfinite(d)) { out += "null"; return; }
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        out += buf;
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    // Prefer the shortest text that reads back the same.
    for (int p = 1; p <= 17; ++p) {
        char t[40];
        std::snprintf(t, sizeof t, "%.*g", p, d);
        if (std::strtod(t, nullptr) == d) { out += t; return; }
    }
    out += buf;
}

void Write(std::string& out, const JsonValue& v, int indent, int depth) {
    auto nl = [&](int d) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * d), ' ');
    };
    switch (v.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Number: WriteNumber(out, v.AsNumber()); break;
        case JsonValue::Kind::String: WriteString(out, v.AsString()); break;
        case JsonValue::Kind::Array: {
            const auto& a = v.AsArray();
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                nl(depth + 1);
                Write(out, a[i], indent, depth + 1);
            }
            if (!a.empty()) nl(depth);
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            const auto& o = v.AsObject();
            out += '{';
            bool first = true;
            for (auto& [k, val] : o) {
                if (!first) out += ',';
                first = false;
                nl(depth + 1);
                WriteString(out, k);
                out += indent < 0 ? ":" : ": ";
                Write(out, val, indent, depth + 1);
            }
            if (!o.Empty()) nl(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

JsonParseResult ParseJson(std::string_view text, JsonParseOptions options) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    Builder b(options);
    JsonParseResult r;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        b.error = e.what();
        ok = false;
    }
    if (ok && b.result) r.value = std::move(b.result);
    else r.error = b.error.empty() ? "JSON parse error" : b.error;
    return r;
}

std::string WriteJson(const JsonValue& v, int indent) {
    std::string out;
    Write(out, v, indent, 0);
    return out;
}

std::string JsonQuote(std::string_view s) {
    std::string out;
    WriteString(out, s);
    return out;
}

}  // namespace engine
