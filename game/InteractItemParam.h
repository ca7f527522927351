#pragma once
// Base of the typed parameter records of a level item. In stored form a
// record is its class name (`paramType`) and the JSON text it was read
// from (`innerJson`); Clone() turns such a record into one of its concrete
// class.
#include <memory>
#include <string>

#include "game/IDataCell.h"

namespace pellum::levelmaker {

class InteractItemParam : public IDataCell {
public:
    InteractItemParam() : paramType("InteractItemParam") {}

    // The simple class name; names the class in stored form.
    std::string paramType;
    // The JSON text of the table this record was last read from.
    std::string innerJson;

    // {"paramType": ...}; subclasses append their keys.
    engine::JsonObject SerializeTable() const override;
    bool DeserializeValue(const engine::JsonValue& value, std::string* error = nullptr) override;

    // The base makes a record of the class named by paramType and reads
    // innerJson into it; nothing (logged) when there is no such class or the
    // text cannot be read. Subclasses copy themselves.
    virtual std::shared_ptr<InteractItemParam> Clone() const;

    // Keeps the table's JSON text in innerJson, takes a non-empty
    // "paramType", then reads the fields of the concrete class.
    bool DeserializeTable(const engine::JsonObject& table, std::string* error = nullptr);

protected:
    explicit InteractItemParam(std::string type) : paramType(std::move(type)) {}
    // Reads the class's own keys; throws detail::ReadError on a bad value.
    virtual void ReadFields(const engine::JsonObject& table) {}
};

}  // namespace pellum::levelmaker
