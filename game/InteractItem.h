#pragma once
// One item of a level: which kind of item stands where, with its free-form
// data and its typed parameter records.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "game/EnumNames.h"
#include "game/IDataCell.h"
#include "game/InteractItemParam.h"
#include "game/InteractItemType.h"

namespace pellum::levelmaker {

class InteractItem : public IDataCell {
public:
    // Proximity notices are raised only for Touch and TouchAndTap.
    enum class InteractModel { Touch = 0, Tap = 1, TouchAndTap = 2 };

    InteractItemType type = InteractItemType::None;
    int32_t modelId = 0;        // for the tools; not read by the game
    std::string displayName;    // for the tools; not read by the game
    engine::Vector3 position;   // world position
    engine::Vector3 rotation;   // Euler degrees (x, y, z)
    engine::Vector3 scale;      // applied as is: the default builds a zero-size item
    InteractModel mode = InteractModel::Touch;
    std::string simpleData;
    std::string simpleData2;
    std::string simpleData3;
    // The record's 0-based position in the level file it was read from (a
    // record the reader skipped keeps its number, so later ones do not
    // shift); -1 for a record made in code. Not stored; copied by Clone().
    int32_t fileIndex = -1;
    // At most one of each class in practice; the first of a class is used.
    // Copying an InteractItem shares the parameter records; Clone() copies them.
    std::vector<std::shared_ptr<InteractItemParam>> parameters;

    engine::JsonObject SerializeTable() const override;
    bool DeserializeValue(const engine::JsonValue& value, std::string* error = nullptr) override;

    // A deep copy: every field, and the Clone() of each parameter in order
    // (a stored-form parameter becomes a record of its concrete class; one
    // that cannot be made is logged and left out).
    virtual std::shared_ptr<InteractItem> Clone() const;

    template <class T>
    std::shared_ptr<T> GetParam() const {
        for (const auto& p : parameters)
            if (auto t = std::dynamic_pointer_cast<T>(p)) return t;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> AddParam() {
        if (auto t = GetParam<T>()) return t;
        auto t = std::make_shared<T>();
        parameters.push_back(t);
        return t;
    }
    template <class T>
    bool RemoveParam() {
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            if (std::dynamic_pointer_cast<T>(*it)) { parameters.erase(it); return true; }
        return false;
    }

    engine::JsonArray SerializeParams() const;
    // Replaces the parameter list. Each element must be an object; its
    // "paramType" names the class it is read into. False (with the reason)
    // for a bad element or an unknown class.
    bool DeserializeParams(const engine::JsonArray& list, std::string* error = nullptr);
};

template <>
struct EnumInfo<InteractItem::InteractModel> {
    using E = InteractItem::InteractModel;
    static constexpr std::string_view kTypeName = "InteractModel";
    static constexpr std::array<std::pair<std::string_view, E>, 3> kMembers{{
        {"Touch", E::Touch}, {"Tap", E::Tap}, {"TouchAndTap", E::TouchAndTap}}};
};

}  // namespace pellum::levelmaker
