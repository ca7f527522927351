#pragma once
// StartPoint_Control (item type StartPoint, 1): a passive marker. The
// player's prepare state places the girl on the first start point of the
// level; its simpleData holds the control mode ("1" OverLook, "2"
// Horizontal). The controller reads nothing itself.
#include "levelmaker/SIIControlBase.h"

namespace pellum::levelmaker {

class StartPoint_Control : public SIIControlBase {
public:
    void Begin(ScenceInteractItem* item) override { SIIControlBase::Begin(item); }
};

}  // namespace pellum::levelmaker
