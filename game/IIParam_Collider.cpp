/*
 * Writes a collision volume as the base's table plus the fields that differ from their defaults,
 * and reads the same keys back. A sphere of radius 2 that is a trigger adds only colliderType and
 * radius.
 */
#include "game/IIParam_Collider.h"

#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

using namespace detail;

engine::JsonObject IIParam_Collider::SerializeTable() const {
    engine::JsonObject t = InteractItemParam::SerializeTable();
    // Box is written although it gives the same shape as Default, so the choice survives a round
    // trip.
    if (colliderType != ColliderType::Default) WriteEnum(t, "colliderType", colliderType);
    if (!IsZero(center)) t.Set("center", VectorToJson(center));
    if (!IsZero(size)) t.Set("size", VectorToJson(size));
    if (radius != 0) t.Set("radius", radius);
    // The default is true, so only false needs storing.
    if (!isTrigger) t.Set("isTrigger", false);
    return t;
}

bool IIParam_Collider::IsDefault() const {
    return colliderType == ColliderType::Default && IsZero(center) && IsZero(size) && radius == 0 && isTrigger;
}

void IIParam_Collider::ReadFields(const engine::JsonObject& t) {
    ReadEnum(t, "colliderType", colliderType);
    ReadVector(t, "center", center);
    ReadVector(t, "size", size);
    ReadFloat(t, "radius", radius);
    ReadBool(t, "isTrigger", isTrigger);
}

}  // namespace pellum::levelmaker
