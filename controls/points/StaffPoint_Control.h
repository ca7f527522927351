#pragma once
// StaffPoint_Control (item type StaffPoint, 30): the end of the game. When
// the girl reaches it her item receiver goes off, she stops and stands
// ("Idel"), UI_Main closes and the closing credits UI_About_End show; the
// credits screen takes over from there. A unit other than the girl is
// logged as an error and ignored.
#include "levelmaker/SIIControlBase.h"

namespace pellum::levelmaker {

class StaffPoint_Control : public SIIControlBase {
public:
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
};

}  // namespace pellum::levelmaker
