#pragma once
// Water. Water_Control (item type Water, 11) turns a unit's footprints into
// ripples and tells the unit it is in water; WaterHelpCtr sits on the
// water's model and makes the model's own mesh the trigger that reports
// entries and exits to the level's water item.
//
// Water_Control::TriggerIn(ub) (null ignored), first entry of that unit:
//   "EnterWater" true on the unit's Event channel (the girl's move state
//   listens: her hearing range becomes waterSoundRange); the walking and
//   running effect names of the first FootEffectControl on the unit or
//   below it are saved and set to "S02_WaterRipple_R" and
//   "S02_WaterRipple_R1.5", inWater = true (every step then also plays the
//   splash "caishui"). In a level whose footprints last 0 s (no prints) the
//   ripples last 1 s while she is in the water.
// TriggerOut(ub), last exit of that unit: "EnterWater" false; the saved
//   names (and print time) back; inWater = false.
// Entries are counted per unit: the record's own trigger and the model's
// mesh trigger may both report the same unit, and two pools may forward to
// one controller, so only the first entry and the last exit act. An exit
// without an entry is ignored. End() lets every unit still inside go, as if
// it had left. A unit without a FootEffectControl (an enemy) only gets the
// "EnterWater" notice; that is logged once per entry as a warning.
// `saveEffect` holds the names saved from the last unit that entered.
// Item trace: "water in", "water out" (first entry, last exit).
//
// WaterHelpCtr: Awake makes the first engine.MeshCollider on its object or
// below it (inactive included) convex and a trigger; a collider without
// vertices takes the mesh of the mesh filter on its object (the model's own
// mesh). No collider, or no mesh: an error naming the object and the field,
// and the helper stays inert; the water's Begin then logs the item's tag
// too (as it does for a water model without a WaterHelpCtr). Each enter / exit of another collider logs a
// warning line and forwards the collider's unit (UnitBehaviour on its object
// or above; null when none, which the water ignores) to the controller of
// the first Water item of the level, found on first use (and again when the
// one found has left play). Main thread only.
#include "levelmaker/SIIControlBase.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace orvane::indiegame {
class FootEffectControl;
}

namespace pellum::levelmaker {

class Water_Control : public SIIControlBase {
public:
    static constexpr const char* kRippleWalk = "S02_WaterRipple_R";
    static constexpr const char* kRippleRun = "S02_WaterRipple_R1.5";
    // Seconds a ripple lasts where the level's own prints last 0 s.
    static constexpr float kRippleDuration = 1.0f;

    std::array<std::string, 2> saveEffect{};

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;
    void OnDestroy() override;

    // How many entries of `ub` are open (0 when it is not in the water).
    int EntryCount(const orvane::indiegame::UnitBehaviour* ub) const;

private:
    struct Inside {
        engine::Ref<orvane::indiegame::UnitBehaviour> unit;
        const orvane::indiegame::UnitBehaviour* key = nullptr;
        int count = 0;
        std::array<std::string, 2> saved{};
        float savedDuration = 0;
    };
    void Leave(Inside& in);

    std::vector<Inside> inside_;
};

class WaterHelpCtr : public engine::Component {
public:
    engine::Ref<Water_Control> water_Control;

    WaterHelpCtr();
    void Awake() override;

    // A collider entered / left the model's trigger.
    void OnEnter(engine::Collider* other);
    void OnExit(engine::Collider* other);

    // The trigger made in Awake (null when there was none).
    engine::Collider* Trigger() const { return trigger_.Get(); }

private:
    Water_Control* Water();

    engine::Ref<engine::Collider> trigger_;
};

// Forwards the trigger notices of a mesh collider below the helper's own
// object (notices go to the collider's object) to the helper.
class WaterTriggerRelay : public engine::Component {
public:
    engine::Ref<WaterHelpCtr> helper;
    WaterTriggerRelay();
};

}  // namespace pellum::levelmaker
