/*
 * Receives the proximity messages that items send to this object and calls the matching trigger
 * method on the item's controller. The unit passed along is found by searching the object's
 * components once and is then cached.
 */
#include "levelmaker/ScenceInteractReceiver.h"

#include "levelmaker/SIIControlBase.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <any>

namespace pellum::levelmaker {

namespace {
ScenceInteractItem* ItemOf(const std::any& arg) {
    if (auto* p = std::any_cast<ScenceInteractItem*>(&arg)) return *p;
    return nullptr;
}
}  // namespace

ScenceInteractReceiver::ScenceInteractReceiver() {
    OnNotice(ScenceInteractItem::kCloseNotice, [this](const std::any& a) { OnTriggerItem(ItemOf(a), true); });
    OnNotice(ScenceInteractItem::kFarNotice, [this](const std::any& a) { OnTriggerItem(ItemOf(a), false); });
}

orvane::indiegame::UnitBehaviour* ScenceInteractReceiver::ub() {
    if (!looked_) {
        for (const auto& c : Owner()->Components())
            if (auto* u = c->IsAlive() ? dynamic_cast<IInteractUnit*>(c.get()) : nullptr) {
                unitComponent_ = c.get();
                unit_ = u->InteractUnit();
                break;
            }
        // Set even when nothing was found, so the search is not repeated and a unit component
        // added later is not noticed.
        looked_ = true;
    }
    // unit_ is a raw pointer, so the tracked component reference decides whether it may still be
    // handed out.
    return unitComponent_ ? unit_ : nullptr;
}

void ScenceInteractReceiver::OnTriggerItem(ScenceInteractItem* item, bool isIn) {
    // Applies to both directions: a receiver disabled while close to an item does not pass on the
    // later TriggerOut.
    if (!Enabled() || !item || !item->IsAlive()) return;
    SIIControlBase* control = item->GetComponent<SIIControlBase>();
    if (!control) {
        engine::Log::Error("Not Find SIIControlBase:" + item->Owner()->Name());
        return;
    }
    if (isIn) control->TriggerIn(ub());
    else control->TriggerOut(ub());
}

}  // namespace pellum::levelmaker
