#pragma once
// A path walked by the item's unit. Points are in the item's local space;
// users turn them into world points when they use them.
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "game/EnumNames.h"
#include "game/InteractItemParam.h"

namespace pellum::levelmaker {

class IIParam_Move : public InteractItemParam {
public:
    enum class MoveModel { Once = 0, Loop = 1, Pingpong = 2 };

    IIParam_Move() : InteractItemParam("IIParam_Move") {}

    MoveModel moveMode = MoveModel::Once;
    float costTime = 0;  // seconds for the whole path
    std::vector<engine::Vector3> points;
    std::vector<std::string> pointParams;  // one text per point, meaning fixed by the user

    engine::JsonObject SerializeTable() const override;
    // pointParams is not considered.
    bool IsDefault() const override;
    std::shared_ptr<InteractItemParam> Clone() const override { return std::make_shared<IIParam_Move>(*this); }

protected:
    void ReadFields(const engine::JsonObject& table) override;
};

template <>
struct EnumInfo<IIParam_Move::MoveModel> {
    using E = IIParam_Move::MoveModel;
    static constexpr std::string_view kTypeName = "MoveModel";
    static constexpr std::array<std::pair<std::string_view, E>, 3> kMembers{{
        {"Once", E::Once}, {"Loop", E::Loop}, {"Pingpong", E::Pingpong}}};
};

}  // namespace pellum::levelmaker
