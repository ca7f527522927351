#pragma once
// Items whose controllers only record their item: Mirror_Control (item type
// Mirror, 14; its reflection, if any, is the art's), CameraAnimation_Control
// (CameraAnimation, 4; a marker other code reads) and None_Control (None, 0).
// Begin stores the item (the base); End, TriggerIn and TriggerOut do
// nothing. No record data is read.
#include "levelmaker/SIIControlBase.h"

namespace pellum::levelmaker {

class Mirror_Control : public SIIControlBase {};
class CameraAnimation_Control : public SIIControlBase {};
class None_Control : public SIIControlBase {};

}  // namespace pellum::levelmaker
