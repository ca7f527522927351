#pragma once
// The slate puzzle. SlatesSwitch_Control (item type SlatesSwitch, 17; a
// lever, SwitchBase_Control) owns it; StarSlates_Control (StarSlates, 15)
// are the floor slates; Star_Control (Star, 18) and Star2_Control (Star2,
// 19) the stars that flash the order.
//
// Slate switch record: simpleData the slate ids in the required order;
// simpleData2 the id of the Wall to open; simpleData3 the id of the slate
// the camera aims at when the lever is pulled.
//
// A second after Begin, and once every queued item of the level is built,
// InitSlates binds the slates, finds the wall, the centre slate and the
// stars in order, and starts OnFlashStars: each star flashes (its point's
// "_TintColor" alpha out and back in over 1 s), 1 s apart, then 4 s of
// pause, again and again (game time).
//
// A slate stepped on (TriggerIn; not again until she steps off) sinks by
// 0.15 over slatesBaseTime x 0.25 s and rises over slatesBaseTime s (real
// time), its glow fading out and back (game time), sound "caishiban"; when
// it is up again the step is recorded. When the recorded steps equal the
// order, entry by entry, "Open Door!" is logged and, with the wall found,
// the cut-scene plays with the game paused: the camera flies to the wall
// (cameraMoveSpeed x 2), "qiangtikai", the wall switches, and 2 s later the
// camera flies back. A wrong step spoils the record until the lever is
// pulled: the camera flies to the centre slate (1.8 s after the pull), all
// slates bob, the record is cleared, and slatesBaseTime x 4 s later the
// camera flies back.
//
// Item trace (on the switch): "step N ID" for each recorded step (N from
// 1, the slate's id), "solved" on a match, "reset" when the lever's camera
// reaches the slates and the record is cleared.
// Main thread only.
#include "controls/puzzles/SwitchBase_Control.h"

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace pellum::levelmaker {

class StarSlates_Control;
class Star_Control;

class SlatesSwitch_Control : public SwitchBase_Control {
public:
    std::vector<std::string> stepOnRecords;
    std::vector<engine::Ref<Star_Control>> stars;
    puzzles::SwitchTarget wall_Control;
    puzzles::SwitchTarget centerSlates;

    std::vector<InteractItemType> Filter() const override { return {InteractItemType::StarSlates}; }
    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void OnSwitch(puzzles::SwitchQueue queue, bool isFisrt) override;

    void InitSlates();
    void RecordStepId(const std::string& id);
    engine::Routine OnFlashStars();

    // The steps match the order: the same ids, entry by entry.
    static bool StepsMatch(const std::vector<std::string>& steps, const std::vector<std::string>& order);

private:
    void ArmInit(float seconds);
    void OpenWall();

    engine::RoutineHandle initTimer_;
    engine::RoutineHandle flash_;
};

class StarSlates_Control : public SIIControlBase, public orvane::indiegame::ISwitchControl {
public:
    engine::Ref<SlatesSwitch_Control> slatesSwitch_Control;
    engine::Ref<engine::Renderer> mesh_block;
    engine::Ref<engine::Renderer> mesh_light;
    engine::Color defLightColor = engine::Color::White();
    engine::Vector3 defaultPos;
    std::string id;
    bool triggered = false;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;

    engine::Transform* Transform() override { return GetTransform(); }
    std::string Id() const override { return id; }
    void Switch() override;

private:
    void KillTweens();
    std::shared_ptr<engine::Material> light_;
    engine::Tween blockTween_, glowTween_;
};

class Star_Control : public SIIControlBase {
public:
    int id = 0;
    engine::Ref<engine::Renderer> pointMesh;
    engine::Tween curTween;
    engine::Color originColor = engine::Color::White();

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void Flash();

private:
    std::shared_ptr<engine::Material> point_;
    void JoinPoints();
};

class Star2_Control : public Star_Control {};

}  // namespace pellum::levelmaker
