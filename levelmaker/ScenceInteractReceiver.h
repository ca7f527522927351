#pragma once
// On each unit that can touch level items (the girl): routes the items'
// proximity notices to the item's controller, TriggerIn on coming close and
// TriggerOut on moving away, with this receiver's unit. A disabled receiver
// ignores them. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class SceneObject;
}

namespace orvane::indiegame {
class UnitBehaviour;
}

namespace pellum::levelmaker {

class ScenceInteractItem;

class ScenceInteractReceiver : public engine::Component {
public:
    ScenceInteractReceiver();

    // The unit on this receiver's object, looked up on first use and kept;
    // null when the object has none.
    orvane::indiegame::UnitBehaviour* ub();

    // isIn: came close (true) or moved away (false). An item without a
    // controller logs "Not Find SIIControlBase:<object name>".
    virtual void OnTriggerItem(ScenceInteractItem* item, bool isIn);

    // The unit found on an object: the same component seen as a component
    // (so the receiver can tell when it is gone) and as a unit.
    struct UnitLink {
        engine::Component* component = nullptr;
        orvane::indiegame::UnitBehaviour* unit = nullptr;
    };
    // How a unit is found on an object. The characters module, which owns
    // UnitBehaviour, sets it when it registers its types; unset, receivers
    // pass no unit.
    static inline std::function<UnitLink(engine::SceneObject*)> FindUnit;

private:
    engine::Ref<engine::Component> unitComponent_;
    orvane::indiegame::UnitBehaviour* unit_ = nullptr;
    bool looked_ = false;
};

}  // namespace pellum::levelmaker
