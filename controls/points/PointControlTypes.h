#pragma once
// Registers the start, end and staff point controllers with the type
// registry as item controllers (base pellum.levelmaker.SIIControlBase):
//   pellum.levelmaker.StartPoint_Control, pellum.levelmaker.EndPoint_Control,
//   pellum.levelmaker.EndPoint2_Control, pellum.levelmaker.StaffPoint_Control.
// Call at start-up after RegisterItemTypes; calling again is harmless.
namespace pellum::levelmaker {

void RegisterPointControlTypes();

}  // namespace pellum::levelmaker
