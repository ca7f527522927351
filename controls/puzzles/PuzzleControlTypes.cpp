/*
 * Enters the puzzle controllers into the engine's type registry, each under a name made of the
 * "pellum.levelmaker." prefix and its class name, together with the C++ base it is registered
 * under. The public function takes the boxes, switches, walls, slates, stars, bodies and hide
 * areas, then hands over to a file-local helper for the rest. Both work on the same registry
 * instance. Where a base class is itself registered here, its entry comes before those of the
 * classes derived from it; SIIControlBase is named as a base but gets no entry here.
 */
#include "controls/puzzles/PuzzleControlTypes.h"

#include "controls/puzzles/Body_Control.h"
#include "controls/puzzles/BodySwitch_Control.h"
#include "controls/puzzles/ColorBoxPattern.h"
#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/ColourAidMark.h"
#include "controls/puzzles/Eye_Control.h"
#include "controls/puzzles/MusicBody_Control.h"
#include "controls/puzzles/HideArea_Control.h"
#include "controls/puzzles/PassiveItem_Control.h"
#include "controls/puzzles/SlatesSwitch_Control.h"
#include "controls/puzzles/SwitchBase_Control.h"
#include "controls/puzzles/Wall_Control.h"
#include "controls/puzzles/Water_Control.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace pellum::levelmaker {

namespace {

// Reached only through RegisterPuzzleControlTypes, so a type added here needs no call of its own.
void RegisterWaterMusicEyeTypes() {
    auto& r = engine::TypeRegistry::Instance();
    const std::string ns = "pellum.levelmaker.";
    r.Register<Water_Control, SIIControlBase>(ns + "Water_Control");
    // This type and the relay below name no base: they are helpers of the water model, not item
    // controllers.
    r.Register<WaterHelpCtr>(ns + "WaterHelpCtr");
    r.Register<WaterTriggerRelay>(ns + "WaterTriggerRelay");
    r.Register<Eye_Control, SIIControlBase>(ns + "Eye_Control");
    // The direct parent is given, not SIIControlBase, so the registered chain runs through
    // Eye_Control just as the C++ inheritance does. The four instruments below do the same with
    // MusicBody_Control.
    r.Register<EyeClosed_Control, Eye_Control>(ns + "EyeClosed_Control");
    r.Register<MusicBody_Control, SIIControlBase>(ns + "MusicBody_Control");
    r.Register<MusicBody_Gu_Control, MusicBody_Control>(ns + "MusicBody_Gu_Control");
    r.Register<MusicBody_SanJiaoTie_Control, MusicBody_Control>(ns + "MusicBody_SanJiaoTie_Control");
    r.Register<MusicBody_ShuiQin_Control, MusicBody_Control>(ns + "MusicBody_ShuiQin_Control");
    r.Register<MusicBody_YuanHao_Control, MusicBody_Control>(ns + "MusicBody_YuanHao_Control");
    r.Register<Mirror_Control, SIIControlBase>(ns + "Mirror_Control");
    r.Register<CameraAnimation_Control, SIIControlBase>(ns + "CameraAnimation_Control");
    r.Register<None_Control, SIIControlBase>(ns + "None_Control");
}

}  // namespace

void RegisterPuzzleControlTypes() {
    auto& r = engine::TypeRegistry::Instance();
    const std::string ns = "pellum.levelmaker.";
    r.Register<ColorBox_Control, SIIControlBase>(ns + "ColorBox_Control");
    r.Register<ColorBoxPattern>(ns + "ColorBoxPattern");
    r.Register<ColourAidMark>(ns + "ColourAidMark");
    // The common base of the three levers that follow; each of them names it as its parent.
    r.Register<SwitchBase_Control, SIIControlBase>(ns + "SwitchBase_Control");
    r.Register<WallSwitch_Control, SwitchBase_Control>(ns + "WallSwitch_Control");
    r.Register<ColorBoxSwitch_Control, SwitchBase_Control>(ns + "ColorBoxSwitch_Control");
    r.Register<SlatesSwitch_Control, SwitchBase_Control>(ns + "SlatesSwitch_Control");
    r.Register<WallBase_Control, SIIControlBase>(ns + "WallBase_Control");
    r.Register<Wall_Control, WallBase_Control>(ns + "Wall_Control");
    r.Register<NoBorderWall_Control, WallBase_Control>(ns + "NoBorderWall_Control");
    // The only entry here that also registers a field. The text "duration" is separate from the
    // member pointer, so renaming the C++ member does not rename the field.
    r.Register<WallBorderCtr>(ns + "WallBorderCtr").Field("duration", &WallBorderCtr::duration);
    r.Register<StarSlates_Control, SIIControlBase>(ns + "StarSlates_Control");
    r.Register<Star_Control, SIIControlBase>(ns + "Star_Control");
    r.Register<Star2_Control, Star_Control>(ns + "Star2_Control");
    r.Register<Body_Control, SIIControlBase>(ns + "Body_Control");
    r.Register<Body2_Control, Body_Control>(ns + "Body2_Control");
    r.Register<BodySwitch_Control, SIIControlBase>(ns + "BodySwitch_Control");
    r.Register<HideArea_Control, SIIControlBase>(ns + "HideArea_Control");
    r.Register<DynamicHideArea_Control, HideArea_Control>(ns + "DynamicHideArea_Control");
    RegisterWaterMusicEyeTypes();
}

}  // namespace pellum::levelmaker
