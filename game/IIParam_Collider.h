/*
 * Describes an item's collision volume and supplies the name table for its shape type. The fields
 * of all shapes sit side by side, with colliderType telling them apart, and the overrides store,
 * compare and copy them together.
 */
#pragma once
// The collision volume of a level item.
#include "engine/math/Vector.h"
#include "game/EnumNames.h"
#include "game/InteractItemParam.h"

namespace pellum::levelmaker {

class IIParam_Collider : public InteractItemParam {
public:
    // Default and Box both give a box from center and size.
    enum class ColliderType { Default = 0, Box = 1, Sphere = 2, Mesh = 3 };

    IIParam_Collider() : InteractItemParam("IIParam_Collider") {}

    ColliderType colliderType = ColliderType::Default;
    engine::Vector3 center;
    engine::Vector3 size;
    float radius = 0;
    // Unlike the other fields, this one doesn't start at zero: a key left out of the JSON means a
    // trigger, and a solid volume has to say false.
    bool isTrigger = true;

    engine::JsonObject SerializeTable() const override;
    bool IsDefault() const override;
    std::shared_ptr<InteractItemParam> Clone() const override { return std::make_shared<IIParam_Collider>(*this); }

protected:
    void ReadFields(const engine::JsonObject& table) override;
};

template <>
struct EnumInfo<IIParam_Collider::ColliderType> {
    using E = IIParam_Collider::ColliderType;
    static constexpr std::string_view kTypeName = "ColliderType";
    // Names match without regard to case, so "sphere" and "2" both read as Sphere.
    static constexpr std::array<std::pair<std::string_view, E>, 4> kMembers{{
        {"Default", E::Default}, {"Box", E::Box}, {"Sphere", E::Sphere}, {"Mesh", E::Mesh}}};
};

}  // namespace pellum::levelmaker
