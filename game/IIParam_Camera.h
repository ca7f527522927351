/*
 * Holds the data of one camera move and the name tables that let its two enumerations be stored as
 * text. The class keeps plain values with defaults, and its overrides write, read and copy them.
 * The EnumInfo specialisations feed EnumToName and EnumFromText, so an enumeration and its table
 * have to be edited together.
 */
#pragma once
// A camera move for the authoring tools; the game keeps it and does not act
// on it.
#include "engine/math/Vector.h"
#include "game/EnumNames.h"
#include "game/InteractItemParam.h"

namespace pellum::levelmaker {

class IIParam_Camera : public InteractItemParam {
public:
    enum class CameraMode {
        ZoomIn = 0, ZoomOut = 1, ChangePostion = 2, ChangeAngle = 3,
        // The numbers are part of the stored form too, since EnumFromText accepts them: "4" and
        // "pathmove" both give PathMove, while "8" is refused. Renumbering would change what such
        // text means.
        PathMove = 4, SetWorldCam = 5, DontFollow = 6, AlwaysFollow = 7,
    };
    enum class TweenMethod {
        Linear = 0, Square = 1, Random = 2, EaseIn = 3, EaseOut = 4, EaseInEaseOut = 5,
        EaseInStrong = 6, EaseOutStrong = 7, EaseInEaseOutStrong = 8, BackInEaseOut = 9,
        EaseInBackOut = 10, BackInBackOut = 11, Triangle = 12, Parabolic = 13, Bell = 14, Sine = 15,
    };

    IIParam_Camera() : InteractItemParam("IIParam_Camera") {}

    // These initial values are what a key left out of the JSON stands for.
    CameraMode cameraMode = CameraMode::ZoomIn;
    float delay = 0;
    float duration = 0;
    float fadeTime = 0;
    float revertTime = 0;
    engine::Vector3 targetPos;
    engine::Vector3 targetRot;
    float zoomDis = 0;
    TweenMethod method = TweenMethod::Linear;

    engine::JsonObject SerializeTable() const override;
    bool IsDefault() const override;
    // Copies as the derived type, so a caller holding just a base pointer gets the camera fields
    // as well, in an object independent of this one.
    std::shared_ptr<InteractItemParam> Clone() const override { return std::make_shared<IIParam_Camera>(*this); }

protected:
    void ReadFields(const engine::JsonObject& table) override;
};

template <>
struct EnumInfo<IIParam_Camera::CameraMode> {
    using E = IIParam_Camera::CameraMode;
    static constexpr std::string_view kTypeName = "CameraMode";
    // The spelling of each name is the stored spelling, ChangePostion included; altering one makes
    // text that holds the old name unreadable.
    static constexpr std::array<std::pair<std::string_view, E>, 8> kMembers{{
        {"ZoomIn", E::ZoomIn}, {"ZoomOut", E::ZoomOut}, {"ChangePostion", E::ChangePostion},
        {"ChangeAngle", E::ChangeAngle}, {"PathMove", E::PathMove}, {"SetWorldCam", E::SetWorldCam},
        {"DontFollow", E::DontFollow}, {"AlwaysFollow", E::AlwaysFollow}}};
};

template <>
struct EnumInfo<IIParam_Camera::TweenMethod> {
    using E = IIParam_Camera::TweenMethod;
    static constexpr std::string_view kTypeName = "TweenMethod";
    // The size has to follow the number of entries. Too many don't compile, while too few leave a
    // pair with an empty name and the value 0. A member without an entry gets an empty name from
    // EnumToName and can't be read back, even by number.
    static constexpr std::array<std::pair<std::string_view, E>, 16> kMembers{{
        {"Linear", E::Linear}, {"Square", E::Square}, {"Random", E::Random}, {"EaseIn", E::EaseIn},
        {"EaseOut", E::EaseOut}, {"EaseInEaseOut", E::EaseInEaseOut}, {"EaseInStrong", E::EaseInStrong},
        {"EaseOutStrong", E::EaseOutStrong}, {"EaseInEaseOutStrong", E::EaseInEaseOutStrong},
        {"BackInEaseOut", E::BackInEaseOut}, {"EaseInBackOut", E::EaseInBackOut},
        {"BackInBackOut", E::BackInBackOut}, {"Triangle", E::Triangle}, {"Parabolic", E::Parabolic},
        {"Bell", E::Bell}, {"Sine", E::Sine}}};
};

}  // namespace pellum::levelmaker
