/*
 * Gives units in water ripple footsteps and restores their own effects when they leave.
 * WaterHelpCtr turns the water model's mesh collider into a trigger and receives its enter and
 * exit notices, directly or through a WaterTriggerRelay on a child object. It finds the unit
 * behind the collider and passes it to Water_Control, which keeps one record per unit with a
 * contact count and the saved effects. The first entry changes the unit and the last exit, End or
 * OnDestroy changes it back.
 */
#include "controls/puzzles/Water_Control.h"

#include "controls/puzzles/PuzzleSteps.h"

#include "characters/FootEffectControl.h"
#include "characters/UnitBehaviour.h"

#include "framework/PlayerEventType.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <any>

namespace pellum::levelmaker {

using orvane::indiegame::FootEffectControl;
using orvane::indiegame::UnitBehaviour;

namespace {

FootEffectControl* FeetOf(UnitBehaviour* ub) { return ub->GetComponentInChildren<FootEffectControl>(true); }

void NotifyWater(UnitBehaviour* ub, bool in) { ub->Event.Notify(pellum::common::PlayerEventType::EnterWater, in); }

// Builds the path from the root down for log messages, such as "Level/Water/Model".
std::string PathOf(const engine::SceneObject* go) {
    std::string path = go->Name();
    for (const engine::Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
        path = t->Owner()->Name() + "/" + path;
    return path;
}

// The pointer form of any_cast gives null on a mismatch instead of throwing. The notice must hold
// exactly an engine::Collider*; a pointer to a derived type would also give null.
engine::Collider* ColliderOf(const std::any& arg) {
    if (auto* c = std::any_cast<engine::Collider*>(&arg)) return *c;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ Water_Control

void Water_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    saveEffect = {};
    inside_.clear();
    // A missing helper or trigger is only logged; the item itself still begins.
    auto* helper = GetComponentInChildren<WaterHelpCtr>(true);
    if (!helper)
        engine::Log::Error(puzzles::Tag(item) + ": the water model has no WaterHelpCtr; nothing notices the water");
    else if (!helper->Trigger())
        engine::Log::Error(puzzles::Tag(item) + ": the water model has no mesh collider with a mesh (MeshCollider); "
                                                "nothing notices the water");
}

// Contacts the unit has with this water now, or 0 when it is outside or has been destroyed.
int Water_Control::EntryCount(const UnitBehaviour* ub) const {
    for (const Inside& in : inside_)
        if (in.key == ub && in.unit) return in.count;
    return 0;
}

// Counts contacts, since a unit with two colliders enters twice: the count goes 1, 2, then 1, 0 on
// the way out. Only the first entry saves the effects; a second save would store the ripples as
// the unit's own.
void Water_Control::TriggerIn(UnitBehaviour* ub) {
    if (!ub) return;
    // Drop the records of units that are gone.
    std::erase_if(inside_, [](const Inside& in) { return !in.unit; });
    // Matching is by address, which is why dead records go first: a new unit could be created at
    // an old one's address.
    auto it = std::find_if(inside_.begin(), inside_.end(), [ub](const Inside& in) { return in.key == ub; });
    if (it != inside_.end()) {
        ++it->count;
        return;
    }
    Inside in;
    in.unit = ub;
    in.key = ub;
    in.count = 1;
    NotifyWater(ub, true);
    if (FootEffectControl* feet = FeetOf(ub)) {
        in.saved = {feet->footEffect_walk, feet->footEffect_run};
        in.savedDuration = feet->effectDuration;
        // saveEffect just mirrors the latest unit to enter; Leave restores from the unit's own
        // record.
        saveEffect = in.saved;
        feet->footEffect_walk = kRippleWalk;
        feet->footEffect_run = kRippleRun;
        // A positive duration of the unit's own is kept. The old value was saved above and comes
        // back in either case.
        if (feet->effectDuration <= 0) feet->effectDuration = kRippleDuration;
        feet->inWater = true;
    } else {
        engine::Log::Warning("Water_Control: " + ub->Owner()->Name() + " in " + puzzles::Tag(ownerSII.Get()) +
                             " has no FootEffectControl; its steps stay as they are");
    }
    inside_.push_back(std::move(in));
    if (ownerSII) TraceItem(*ownerSII.Get(), "water in");
}

void Water_Control::TriggerOut(UnitBehaviour* ub) {
    if (!ub) return;
    auto it = std::find_if(inside_.begin(), inside_.end(), [ub](const Inside& in) { return in.key == ub && in.unit; });
    if (it == inside_.end()) return;  // an exit without its entry
    if (--it->count > 0) return;
    // The record is taken out before Leave, so anyone reacting to the notice already finds the
    // unit outside.
    Inside in = std::move(*it);
    inside_.erase(it);
    Leave(in);
}

// Undoes the first entry's changes. A destroyed unit has nothing to restore and is passed over.
void Water_Control::Leave(Inside& in) {
    UnitBehaviour* ub = in.unit.Get();
    if (!ub) return;
    NotifyWater(ub, false);
    if (FootEffectControl* feet = FeetOf(ub)) {
        feet->footEffect_walk = in.saved[0];
        feet->footEffect_run = in.saved[1];
        feet->effectDuration = in.savedDuration;
        feet->inWater = false;
    }
    if (ownerSII) TraceItem(*ownerSII.Get(), "water out");
}

void Water_Control::End() {
    // The list is emptied before the units are released, so OnDestroy after End finds nothing left
    // to do.
    std::vector<Inside> all = std::move(inside_);
    inside_.clear();
    for (Inside& in : all) Leave(in);
}

void Water_Control::OnDestroy() { End(); }

// ------------------------------------------------------------- WaterHelpCtr

WaterHelpCtr::WaterHelpCtr() {
    // The handlers are hooked in the constructor but do nothing until Awake has set trigger_.
    OnNotice("OnTriggerEnter", [this](const std::any& a) { OnEnter(ColliderOf(a)); });
    OnNotice("OnTriggerExit", [this](const std::any& a) { OnExit(ColliderOf(a)); });
}

// Prepares the collider and sets trigger_ only when it has a mesh. After either early return
// trigger_ stays unset, and OnEnter and OnExit ignore what they get.
void WaterHelpCtr::Awake() {
    auto* mc = GetComponentInChildren<engine::MeshCollider>(true);
    if (!mc) {
        engine::Log::Error("WaterHelpCtr: " + PathOf(Owner()) + " has no MeshCollider; the water notices nothing");
        return;
    }
    // A collider without vertices borrows the mesh drawn by its own object.
    if (mc->vertices.empty()) {
        auto* filter = mc->GetComponent<engine::MeshFilter>();
        std::shared_ptr<engine::Mesh> mesh = filter ? filter->mesh : nullptr;
        if (!mesh || mesh->vertices.empty()) {
            engine::Log::Error("WaterHelpCtr: " + PathOf(mc->Owner()) +
                               " has no mesh for its MeshCollider; the water notices nothing");
            return;
        }
        std::vector<int> triangles;
        // Joins the submeshes into one index list: {0,1,2} and {2,3,0} become 0,1,2,2,3,0.
        for (const auto& sub : mesh->submeshes)
            for (uint32_t i : sub) triangles.push_back(static_cast<int>(i));
        mc->SetMesh(mesh->vertices, std::move(triangles));
    }
    mc->convex = true;
    mc->isTrigger = true;
    trigger_ = mc;
    // With the collider on a child, a relay there forwards the notices. An existing relay is
    // reused, because two would count each contact twice.
    if (mc->Owner() != Owner()) {
        auto* relay = mc->GetComponent<WaterTriggerRelay>();
        if (!relay) relay = mc->Owner()->AddComponent<WaterTriggerRelay>();
        relay->helper = this;
    }
}

// Returns the remembered water while it is valid, otherwise the first active or listed Water item
// that has a Water_Control, or null when there is none.
Water_Control* WaterHelpCtr::Water() {
    // The one found before is kept while its item still plays.
    if (Water_Control* w = water_Control.Get())
        if (ScenceInteractItem* item = w->ownerSII.Get())
            if (item->InnerData()->type == InteractItemType::Water && item->Owner()->ActiveInHierarchy()) return w;
    water_Control = nullptr;
    auto* manager = ScenceInteractObjectManager::Instance();
    if (!manager) return nullptr;
    for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::Water}))
        if (auto* w = item->Owner()->GetComponent<Water_Control>()) {
            water_Control = w;
            return w;
        }
    return nullptr;
}

// Searches upwards, so a collider on a limb counts for its unit. A collider without a unit gives
// null, which TriggerIn and TriggerOut ignore.
static UnitBehaviour* UnitOf(engine::Collider* other) {
    if (!other || !other->Owner()) return nullptr;
    return other->Owner()->GetComponentInParent<UnitBehaviour>();
}

void WaterHelpCtr::OnEnter(engine::Collider* other) {
    if (!trigger_) return;
    engine::Log::Warning("WaterHelpCtr: OnTriggerEnter " + (other && other->Owner() ? other->Owner()->Name() : ""));
    if (Water_Control* w = Water()) w->TriggerIn(UnitOf(other));
}

void WaterHelpCtr::OnExit(engine::Collider* other) {
    if (!trigger_) return;
    engine::Log::Warning("WaterHelpCtr: OnTriggerExit " + (other && other->Owner() ? other->Owner()->Name() : ""));
    // Uses the water remembered from the last look-up without checking it again, so a unit can
    // still leave water whose item has become inactive.
    if (Water_Control* w = water_Control.Get()) w->TriggerOut(UnitOf(other));
}

// Only forwards notices; helper is checked because it may be unset or already destroyed.
WaterTriggerRelay::WaterTriggerRelay() {
    OnNotice("OnTriggerEnter", [this](const std::any& a) {
        if (WaterHelpCtr* h = helper.Get()) h->OnEnter(ColliderOf(a));
    });
    OnNotice("OnTriggerExit", [this](const std::any& a) {
        if (WaterHelpCtr* h = helper.Get()) h->OnExit(ColliderOf(a));
    });
}

}  // namespace pellum::levelmaker
