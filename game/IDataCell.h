#pragma once
// Base of every level record that has a JSON text form. Text is read with
// every number as a single-precision float and written by the game's exact
// writer (engine/codec/GameJsonWriter.h). Reading is lenient (see
// engine::JsonParseOptions): a byte that is not UTF-8 reads as U+FFFD, and
// a number beyond single precision makes its field malformed, so only that
// record is skipped.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"

namespace pellum::levelmaker {

// What DeserializeList could not read. Element indices count from 0.
struct ListReadReport {
    struct Skipped {
        size_t index;
        std::string message;
    };
    std::string error;  // the text is not JSON or not an array: the list is empty
    std::vector<Skipped> skipped;
    // Damage read leniently (a byte that is not UTF-8 read as U+FFFD...):
    // the records were kept, but the text wants mending.
    std::vector<std::string> repairs;
    bool Clean() const { return error.empty() && skipped.empty() && repairs.empty(); }
};

class IDataCell {
public:
    virtual ~IDataCell() = default;

    // The record as a key/value table; the base gives an empty table.
    virtual engine::JsonObject SerializeTable() const { return {}; }
    virtual bool IsDefault() const { return false; }

    std::string Serialize() const;

    // Reads the record from JSON text. False, with the reason in *error,
    // when the text cannot be read; the record may then be partly read.
    bool Deserialize(std::string_view json, std::string* error = nullptr);
    // The same from an already decoded value; the base reads nothing and
    // answers false.
    virtual bool DeserializeValue(const engine::JsonValue& value, std::string* error = nullptr);

    template <class T>
    static std::string SerializeList(const std::vector<std::shared_ptr<T>>& list) {
        engine::JsonArray a;
        a.reserve(list.size());
        for (const auto& r : list) a.emplace_back(r ? r->SerializeTable() : engine::JsonObject());
        return WriteText(engine::JsonValue(std::move(a)));
    }

    // A new T read from the text, or nothing when it cannot be read.
    template <class T>
    static std::shared_ptr<T> Deserialize(std::string_view json) {
        auto r = std::make_shared<T>();
        return r->Deserialize(json) ? r : nullptr;
    }
    template <class T>
    static bool Deserialize(std::string_view json, T& overrideObj) {
        return overrideObj.Deserialize(json);
    }

    // Text that is not a JSON array gives an empty list. An element that
    // cannot be read is logged as an error with its index and skipped; the
    // rest of the list loads. `report`, when given, receives the same.
    template <class T>
    static std::vector<std::shared_ptr<T>> DeserializeList(std::string_view json, ListReadReport* report = nullptr) {
        std::vector<std::shared_ptr<T>> out;
        ReadList(json, [] { return std::make_shared<T>(); },
                 [&out](std::shared_ptr<IDataCell> r) { out.push_back(std::static_pointer_cast<T>(std::move(r))); }, report);
        return out;
    }

    static std::string WriteText(const engine::JsonValue& value);
    static engine::JsonParseResult ParseText(std::string_view json);

private:
    static void ReadList(std::string_view json, const std::function<std::shared_ptr<IDataCell>()>& create,
                         const std::function<void(std::shared_ptr<IDataCell>)>& add, ListReadReport* report);
};

}  // namespace pellum::levelmaker
