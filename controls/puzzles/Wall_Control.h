#pragma once
// Walls. WallBase_Control (derives SIIControlBase) with Wall_Control (item
// type Wall, 8: solid, border 100) and NoBorderWall_Control (NoBorderWall,
// 9: a trigger, border 0, hides a unit inside: tagged "HidePlayer" with
// footsteps off, through UnitHide's tag kind). WallBorderCtr is the wall's
// ISwitchControl and outlives the controller swap.
//
// Record: simpleData the wall id; simpleData3 empty, or the engine JSON
// {"positions":[4 x {"x","y","z"}]}: world positions of the corner pieces
// "GG_LeftDown", "GG_RightDown", "GG_UpLeft", "GG_UpRight". A missing
// corner or a short or malformed list is logged and the corners are left
// as they are; the id and the border are set all the same.
//
// Template: the first engine.SkinnedMeshRenderer (material float "_Line",
// 0..1) and a collider on the wall's own object. Walls go on layer 11.
//
// WallBorderCtr::Switch blends the border over `duration` (2 s) of real
// time, 100 -> 0 (then borderless) or 0 -> 100 (then solid), choosing by the
// border's value now. At the end the controller is swapped at once: the
// old one destroyed immediately, the record's type changed, the new one
// added and begun with the same record (id kept). A unit hidden inside a
// wall that turns solid is let go. Item trace: "NoBorderWall" / "Wall"
// when a blend ends and the wall's kind changes; "hid", "unhid" for a unit
// in a borderless wall. Main thread only.
#include "controls/puzzles/ISwitchControl.h"

#include "game/InteractItem.h"
#include "levelmaker/SIIControlBase.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace pellum::levelmaker {

class WallBorderCtr : public engine::Component, public orvane::indiegame::ISwitchControl {
public:
    static inline const std::array<std::string, 4> wallNames{"GG_LeftDown", "GG_RightDown", "GG_UpLeft", "GG_UpRight"};

    float duration = 2;
    std::string id;

    void Awake() override;

    void Init(const std::shared_ptr<InteractItem>& data);
    void SetLineValue(float v);
    float GetLineValue() const;
    engine::Transform* Transform() override { return GetTransform(); }
    std::string Id() const override { return id; }
    void Switch() override;
    void ShowBorder(std::function<void()> callBack);
    void HideBorder(std::function<void()> callBack);
    engine::Routine OnBlendShape(float fromV, float toV, std::function<void()> callBack);

    // The item this wall belongs to (set by its controller's Begin).
    engine::Ref<ScenceInteractItem> item;

private:
    void FindMesh();
    void TurnInto(InteractItemType type);

    std::shared_ptr<engine::Material> material_;
    bool looked_ = false;
    engine::RoutineHandle blend_;
};

class WallBase_Control : public SIIControlBase {
public:
    engine::Ref<WallBorderCtr> borderControl;
    void Begin(ScenceInteractItem* item) override;
};

class Wall_Control : public WallBase_Control {
public:
    void Begin(ScenceInteractItem* item) override;
};

class NoBorderWall_Control : public WallBase_Control {
public:
    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;
    void OnDestroy() override;

private:
    void ReleaseAll();
    std::vector<engine::Ref<orvane::indiegame::UnitBehaviour>> hidden_;
};

}  // namespace pellum::levelmaker
