#pragma once
// On each unit that can touch level items (the girl): routes the items'
// proximity notices to the item's controller, TriggerIn on coming close and
// TriggerOut on moving away, with this receiver's unit. A disabled receiver
// ignores them. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

// What a unit that touches level items is to the receiver on its object:
// UnitBehaviour (characters/) implements it, so items reach the unit
// without this library knowing the characters.
class IInteractUnit {
public:
    virtual ~IInteractUnit() = default;
    virtual orvane::indiegame::UnitBehaviour* InteractUnit() = 0;
};

class ScenceInteractItem;

class ScenceInteractReceiver : public engine::Component {
public:
    ScenceInteractReceiver();

    // The unit on this receiver's object (its first live component that is
    // an IInteractUnit), looked up on first use and kept; null when the
    // object has none or it is gone.
    orvane::indiegame::UnitBehaviour* ub();

    // isIn: came close (true) or moved away (false). An item without a
    // controller logs "Not Find SIIControlBase:<object name>".
    virtual void OnTriggerItem(ScenceInteractItem* item, bool isIn);

private:
    engine::Ref<engine::Component> unitComponent_;
    orvane::indiegame::UnitBehaviour* unit_ = nullptr;
    bool looked_ = false;
};

}  // namespace pellum::levelmaker
