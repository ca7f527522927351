#pragma once
// Base of every item controller ("pellum.levelmaker.<type>_Control"), the
// component that gives a level item its behaviour. Main thread only.
//
// Contract, in slot order:
//   Begin(item)    each time the item's record is set, right after its
//                  transform, collider and layer are applied (once per
//                  build). The base stores `item` in ownerSII; overrides
//                  call the base first, then read item->InnerData().
//   End()          when the item is recycled at level exit; stop tweens,
//                  timers and routines, cancel subscriptions, restore
//                  shared state. Base: nothing.
//   TriggerIn(ub)  a unit with an enabled receiver came close to the item
//                  (Touch and TouchAndTap items only). Base: nothing.
//   TriggerOut(ub) that unit moved away. Base: nothing.
// `ub` is the unit on the receiver's object; it may be null for a receiver
// whose object carries no unit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

class ScenceInteractItem;

class SIIControlBase : public engine::Component {
public:
    engine::Ref<ScenceInteractItem> ownerSII;

    virtual void Begin(ScenceInteractItem* item);
    virtual void End() {}
    virtual void TriggerIn(orvane::indiegame::UnitBehaviour* ub) {}
    virtual void TriggerOut(orvane::indiegame::UnitBehaviour* ub) {}
};

}  // namespace pellum::levelmaker
