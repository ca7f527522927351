#pragma once
// A JSON value tree of our own, so that no library header reaches the game.
// Objects keep their keys in insertion order (the game's writer emits them
// in that order). Numbers are doubles; readers that follow the game's rule
// (every number a single-precision float) round them on reading.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue;
using JsonArray = std::vector<JsonValue>;

class JsonObject {
public:
    using Entry = std::pair<std::string, JsonValue>;
    JsonObject() = default;
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the value of an existing key in place, or appends.
    JsonValue& Set(std::string key, JsonValue v);
    JsonValue& operator[](const std::string& key);
    bool Erase(std::string_view key);
    // Defined after JsonValue: the entry type needs it complete.
    size_t Size() const;
    bool Empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;
    std::vector<Entry>::iterator begin();
    std::vector<Entry>::iterator end();

private:
    std::vector<Entry> entries_;
};

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : v_(b) {}
    JsonValue(int i) : v_(static_cast<double>(i)) {}
    JsonValue(int64_t i) : v_(static_cast<double>(i)) {}
    JsonValue(uint32_t i) : v_(static_cast<double>(i)) {}
    JsonValue(float f) : v_(static_cast<double>(f)) {}
    JsonValue(double d) : v_(d) {}
    JsonValue(const char* s) : v_(std::string(s)) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(std::string_view s) : v_(std::string(s)) {}
    JsonValue(JsonArray a) : v_(std::make_shared<JsonArray>(std::move(a))) {}
    JsonValue(JsonObject o) : v_(std::make_shared<JsonObject>(std::move(o))) {}
    JsonValue(const JsonValue& o);
    JsonValue& operator=(const JsonValue& o);
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Typed reads with a fallback for a value of another kind.
    bool AsBool(bool fallback = false) const;
    double AsNumber(double fallback = 0) const;
    float AsFloat(float fallback = 0) const { return static_cast<float>(AsNumber(fallback)); }
    int AsInt(int fallback = 0) const;
    const std::string& AsString() const;  // empty string for other kinds
    std::string AsString(const std::string& fallback) const;
    const JsonArray& AsArray() const;     // empty array for other kinds
    const JsonObject& AsObject() const;   // empty object for other kinds
    JsonArray& MutableArray();            // converts to an empty array if needed
    JsonObject& MutableObject();          // converts to an empty object if needed

    // Object member or a null value.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue* Find(std::string_view key) const;
    bool operator==(const JsonValue& o) const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>> v_;
};

inline size_t JsonObject::Size() const { return entries_.size(); }
inline bool JsonObject::Empty() const { return entries_.empty(); }
inline std::vector<JsonObject::Entry>::const_iterator JsonObject::begin() const { return entries_.begin(); }
inline std::vector<JsonObject::Entry>::const_iterator JsonObject::end() const { return entries_.end(); }
inline std::vector<JsonObject::Entry>::iterator JsonObject::begin() { return entries_.begin(); }
inline std::vector<JsonObject::Entry>::iterator JsonObject::end() { return entries_.end(); }

struct JsonParseOptions {
    bool numbersAsFloat = false;  // round every number to single precision
    int maxDepth = 256;           // deeper nesting is an error, not a crash
    // For files that may be damaged (level lists, the save, the settings):
    // a byte that is not valid UTF-8, and a \u escape of a lone surrogate,
    // read as U+FFFD; a control character inside a string is taken as it
    // is; a number beyond the double range reads as +/-infinity instead of
    // failing the whole text, so the caller can report that one value.
    bool lenient = false;
};

struct JsonParseResult {
    std::optional<JsonValue> value;
    std::string error;  // empty on success
    // Lenient reading: what was repaired, one line each ("byte 12: not
    // UTF-8, read as U+FFFD"), the first few of them.
    std::vector<std::string> repairs;
    explicit operator bool() const { return value.has_value(); }
};

// Standard JSON; a UTF-8 byte order mark at the start is skipped.
JsonParseResult ParseJson(std::string_view text, JsonParseOptions options = {});

// Plain compact or indented output for the engine's own files (templates,
// scenes, prefs, traces). The game's exact writer is GameJsonWriter.
std::string WriteJson(const JsonValue& v, int indent = -1);
// JSON string literal with quotes.
std::string JsonQuote(std::string_view s);

}  // namespace engine
