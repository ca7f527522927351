#pragma once
// The component on every level item's scene object: it holds the item's
// record, applies it (transform, collider, layer, controller) and turns the
// physics notices of its own colliders into proximity notices for whatever
// touched it. Main thread only.
//
// Proximity notices, sent to every component of the other collider's
// object, with std::any holding this ScenceInteractItem*:
//   "OnCloseToScenceInteractItem"  on "OnTriggerEnter" / "OnCollisionEnter"
//   "OnFarAwayScenceInteractItem"  on "OnTriggerExit" / "OnCollisionExit"
// Only for items whose mode is Touch or TouchAndTap (or without a record);
// a Tap item sends nothing. Only colliders on the item's own object are
// heard (physics notices go to the collider's object); one object touching
// several of them is told once on the first enter and once on the last
// exit. The far notice also
// goes out when the item or the unit is deactivated inside (the physics
// sends the exit at once, to an inactive side as well), so every TriggerIn
// is balanced by a TriggerOut.
#include "engine/core/Component.h"
#include "game/InteractItem.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Collider;
}

namespace pellum::levelmaker {

class ScenceInteractItem : public engine::Component {
public:
    static constexpr const char* kCloseNotice = "OnCloseToScenceInteractItem";
    static constexpr const char* kFarNotice = "OnFarAwayScenceInteractItem";

    ScenceInteractItem();

    // The item's record: a new empty record until one is set.
    const std::shared_ptr<InteractItem>& InnerData() const { return _data; }
    // Stores the record and sets the item up from it, in this order: world
    // position, local Euler rotation (degrees) and local scale; the collider
    // of its first IIParam_Collider; layer ScenceInteract (8) on the item and
    // all its descendants; then the controller of its type, whose Begin runs.
    // A null record is refused with an error.
    void SetInnerData(std::shared_ptr<InteractItem> data);

    // The item leaves play (recycled at level exit): from now until its
    // next record no proximity notice goes out, so its ended controller
    // hears no TriggerOut.
    void Retire();

    // "pellum.levelmaker.<member name>_Control".
    static std::string ControlClassName(InteractItemType type);

private:
    void ApplyCollider();
    void BindController();
    void OnProximity(engine::Collider* other, bool isIn);

    std::shared_ptr<InteractItem> _data = std::make_shared<InteractItem>();
    // Touching pairs per other object: an item with several colliders (a
    // box pushed with a controller added) tells a unit once that it came
    // close and once, when the last pair ends, that it moved away.
    std::map<int, int> touching_;
    bool retired_ = false;
};

}  // namespace pellum::levelmaker
