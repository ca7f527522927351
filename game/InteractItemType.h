/*
 * Defines the item kinds and, beside them, the table that ties each kind to its stored name. Code
 * that reads or writes enums by name finds the table through the EnumInfo specialisation, so the
 * enum and the table have to change together.
 */
#pragma once
// The kinds of level item. Stored by member name; each names its template
// "Interact/<name>" and its controller class "<name>_Control".
#include "game/EnumNames.h"

namespace pellum::levelmaker {

// An item's "type" key carries the name and not the number. Renaming a member's text in the table
// therefore cuts off level files that use the old text, as well as the template and controller
// class found by that name.
enum class InteractItemType {
    // The kind of a freshly made item. InteractItem::SerializeTable writes no "type" key for it.
    None = 0,
    StartPoint = 1,
    EndPoint = 2,
    EndPoint2 = 3,
    CameraAnimation = 4,
    Enemy = 5,
    HideArea = 6,
    DynamicHideArea = 7,
    Wall = 8,
    NoBorderWall = 9,
    WallSwitch = 10,
    Water = 11,
    Enemy_Aoe = 12,
    ColorBox = 13,
    Mirror = 14,
    StarSlates = 15,
    ColorBoxSwitch = 16,
    SlatesSwitch = 17,
    Star = 18,
    Star2 = 19,
    Eye = 20,
    EyeClosed = 21,
    Body = 22,
    Body2 = 23,
    BodySwitch = 24,
    Enemy_Invisible = 25,
    MusicBody_Gu = 26,
    MusicBody_SanJiaoTie = 27,
    MusicBody_ShuiQin = 28,
    MusicBody_YuanHao = 29,
    StaffPoint = 30,
};

// Kept next to the enum so that whoever includes the enum also sees the specialisation; it must be
// declared before its first use.
template <>
struct EnumInfo<InteractItemType> {
    using E = InteractItemType;
    static constexpr std::string_view kTypeName = "InteractItemType";
    // The size is fixed at 31, for the values 0 to 30. A new kind needs an entry here and a larger
    // size: too many entries do not compile, while a size larger than the list compiles and fills
    // the rest with an empty name paired with None.
    static constexpr std::array<std::pair<std::string_view, E>, 31> kMembers{{
        {"None", E::None},
        {"StartPoint", E::StartPoint},
        {"EndPoint", E::EndPoint},
        {"EndPoint2", E::EndPoint2},
        {"CameraAnimation", E::CameraAnimation},
        {"Enemy", E::Enemy},
        {"HideArea", E::HideArea},
        {"DynamicHideArea", E::DynamicHideArea},
        {"Wall", E::Wall},
        {"NoBorderWall", E::NoBorderWall},
        {"WallSwitch", E::WallSwitch},
        {"Water", E::Water},
        {"Enemy_Aoe", E::Enemy_Aoe},
        {"ColorBox", E::ColorBox},
        {"Mirror", E::Mirror},
        {"StarSlates", E::StarSlates},
        {"ColorBoxSwitch", E::ColorBoxSwitch},
        {"SlatesSwitch", E::SlatesSwitch},
        {"Star", E::Star},
        {"Star2", E::Star2},
        {"Eye", E::Eye},
        {"EyeClosed", E::EyeClosed},
        {"Body", E::Body},
        {"Body2", E::Body2},
        {"BodySwitch", E::BodySwitch},
        {"Enemy_Invisible", E::Enemy_Invisible},
        {"MusicBody_Gu", E::MusicBody_Gu},
        {"MusicBody_SanJiaoTie", E::MusicBody_SanJiaoTie},
        {"MusicBody_ShuiQin", E::MusicBody_ShuiQin},
        {"MusicBody_YuanHao", E::MusicBody_YuanHao},
        {"StaffPoint", E::StaffPoint},
    }};
};

}  // namespace pellum::levelmaker
