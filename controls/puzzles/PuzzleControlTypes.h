#pragma once
// Registers the puzzle controllers with the type registry as item
// controllers (base pellum.levelmaker.SIIControlBase):
//   ColorBox_Control, WallSwitch_Control, ColorBoxSwitch_Control,
//   SlatesSwitch_Control, Wall_Control, NoBorderWall_Control,
//   StarSlates_Control, Star_Control, Star2_Control
// (each "pellum.levelmaker.<name>"), and the wall's WallBorderCtr.
// Call at start-up after RegisterItemTypes; calling again is harmless.
namespace pellum::levelmaker {

void RegisterPuzzleControlTypes();

}  // namespace pellum::levelmaker
