/*
 * Converts a path record to and from its JSON table. SerializeTable adds the path keys to the
 * base's paramType, and ReadFields, called by the base while it reads a table, takes the same keys
 * back.
 */
#include "game/IIParam_Move.h"

#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

using namespace detail;

engine::JsonObject IIParam_Move::SerializeTable() const {
    engine::JsonObject t = InteractItemParam::SerializeTable();
    // The mode and time are left out at their defaults, while both lists are written even when
    // empty.
    if (moveMode != MoveModel::Once) WriteEnum(t, "moveMode", moveMode);
    if (costTime != 0) t.Set("costTime", costTime);
    engine::JsonArray pts;
    pts.reserve(points.size());
    for (const auto& p : points) pts.push_back(VectorToJson(p));
    t.Set("points", std::move(pts));
    engine::JsonArray params;
    params.reserve(pointParams.size());
    for (const auto& s : pointParams) params.emplace_back(s);
    t.Set("pointParams", std::move(params));
    return t;
}

bool IIParam_Move::IsDefault() const { return moveMode == MoveModel::Once && costTime == 0 && points.empty(); }

void IIParam_Move::ReadFields(const engine::JsonObject& t) {
    ReadEnum(t, "moveMode", moveMode);
    ReadFloat(t, "costTime", costTime);
    ReadVectorList(t, "points", points);
    ReadStringList(t, "pointParams", pointParams);
}

}  // namespace pellum::levelmaker
