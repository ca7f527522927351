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
// heard (physics notices go to the collider's object).
#include "engine/core/Component.h"
#include "game/InteractItem.h"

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

    // "pellum.levelmaker.<member name>_Control".
    static std::string ControlClassName(InteractItemType type);

private:
    void ApplyCollider();
    void BindController();
    void OnProximity(engine::Collider* other, bool isIn);

    std::shared_ptr<InteractItem> _data = std::make_shared<InteractItem>();
};

}  // namespace pellum::levelmaker
