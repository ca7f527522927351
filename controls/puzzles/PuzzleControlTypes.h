#pragma once
// Registers the puzzle controllers with the type registry as item
// controllers (base pellum.levelmaker.SIIControlBase):
//   ColorBox_Control, WallSwitch_Control, ColorBoxSwitch_Control,
//   SlatesSwitch_Control, Wall_Control, NoBorderWall_Control,
//   StarSlates_Control, Star_Control, Star2_Control, Body_Control,
//   Body2_Control, BodySwitch_Control, HideArea_Control,
//   DynamicHideArea_Control, Water_Control,
//   Eye_Control, EyeClosed_Control, MusicBody_Control and its four
//   MusicBody_*_Control, Mirror_Control, CameraAnimation_Control,
//   None_Control
// (each "pellum.levelmaker.<name>"), the wall's WallBorderCtr and the
// water model's WaterHelpCtr (with its WaterTriggerRelay).
// Call at start-up after RegisterItemTypes; calling again is harmless.
namespace pellum::levelmaker {

void RegisterPuzzleControlTypes();

}  // namespace pellum::levelmaker
