/*
 * Enters each point controller in the type registry under a full name, together with its base
 * type, so that it can be found by that name.
 */
#include "controls/points/PointControlTypes.h"

#include "controls/points/EndPoint_Control.h"
#include "controls/points/StaffPoint_Control.h"
#include "controls/points/StartPoint_Control.h"

#include "engine/core/TypeRegistry.h"

namespace pellum::levelmaker {

void RegisterPointControlTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<StartPoint_Control, SIIControlBase>("pellum.levelmaker.StartPoint_Control");
    r.Register<EndPoint_Control, SIIControlBase>("pellum.levelmaker.EndPoint_Control");
    // Its base is EndPoint_Control, registered just above, rather than SIIControlBase directly.
    r.Register<EndPoint2_Control, EndPoint_Control>("pellum.levelmaker.EndPoint2_Control");
    r.Register<StaffPoint_Control, SIIControlBase>("pellum.levelmaker.StaffPoint_Control");
}

}  // namespace pellum::levelmaker
