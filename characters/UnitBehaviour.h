#pragma once
// UnitBehaviour: a character. It owns the character's state machine (states
// are added by the concrete class in SetUpFSM), its own string event channel
// (only "EnterWater", bool payload, in this game), its animation controller
// and its movement component (IPawn).
//
// Creation (Awake): the machine is made (SetUpFSM), then AnimStats is bound
// to the AnimationController of the same object. Classes that add a
// character's components add this one last, so every other component is
// there when it is created. Main thread only.
#include "characters/AnimationController.h"
#include "characters/IPawn.h"
#include "levelmaker/ScenceInteractReceiver.h"

#include "framework/FSMOwner.h"
#include "framework/SingleEvent.h"

#include "engine/core/Object.h"

#include <string>

namespace orvane::indiegame {

class UnitBehaviour : public pellum::common::FSMOwner<UnitBehaviour>, public pellum::levelmaker::IInteractUnit {
public:
    UnitBehaviour* InteractUnit() override { return this; }
    pellum::common::SingleEvent<std::string> Event;
    // The animation calls on the character's model (empty when the object
    // has no AnimationController).
    engine::Ref<AnimationController> AnimStats;

    void Awake() override;

    // The IPawn component of the same object, looked up on first use and
    // kept; nullptr when there is none.
    IPawn* PawnContorl();

    // Replaces the visible model: destroys the object carrying the animation
    // component AnimStats drives (unless that is this object), puts a copy of the template "Player/<name>"
    // under this object (local zero, identity, scale one, this object's
    // layer on the whole copy) and rebinds AnimStats to the first animation
    // component of this hierarchy. A missing template is logged and leaves
    // the character without a model.
    void ChangeModel(const std::string& name);

protected:
    IPawn* pawnContorl = nullptr;

private:
    engine::Ref<engine::Component> pawnComponent_;  // tells when pawnContorl is gone
};

// Identity and cloning for the concrete characters.
class BaseBehaviour : public UnitBehaviour {
public:
    // The engine instance id of this component.
    int ID() const { return GetInstanceID(); }
    // Adds a component of the registered class `childType` to this object;
    // it is returned when it is a BaseBehaviour, else nullptr (the added
    // component stays).
    virtual BaseBehaviour* Clone(const std::string& childType);
};

// Exist as classes only: nothing in this game creates them.
class EnemyBehaviour : public BaseBehaviour {
public:
    BaseBehaviour* Clone(const std::string& childType) override { return BaseBehaviour::Clone(childType); }
};
class FriendBehaviour : public BaseBehaviour {
public:
    BaseBehaviour* Clone(const std::string& childType) override { return BaseBehaviour::Clone(childType); }
};

}  // namespace orvane::indiegame
