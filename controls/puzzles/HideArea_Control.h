#pragma once
// Hiding places. HideArea_Control (item type HideArea, 6) hides whoever
// stands in it; DynamicHideArea_Control (DynamicHideArea, 7) fades in and
// out on a cycle and hides only while it is shown.
//
// Hiding goes through UnitHide (layer HideArea, 10, and footsteps off,
// counted per unit), so standing in two hiders at once and leaving one
// keeps her hidden. Enemies see only the LocalPlayer layer.
//
// Both carry a carving navigation obstacle sized to the item's box
// collider, so enemies' paths go round the area (the girl walks on her
// character controller and can still step in). Without a box collider
// there is no obstacle (logged at Begin).
//
// Dynamic record: simpleData "beginTime,stayTime,hideTime,animTime"
// (seconds; a part that does not parse counts as 0, logged). Template:
// renderers below the item whose materials have "_TintColor". The cycle
// (game time), from transparent: wait beginTime, fade to alpha 1.0, wait
// hideTime, fade to 0.5 (shown: those inside are hidden), wait stayTime,
// fade to 0 (from the start of this fade those inside are exposed), wait
// hideTime, fade to 0.5 (shown again), and so on between 0.5 and 0. Every
// fade takes animTime. Until the first fade to 0 the area counts as shown.
// While exposed the obstacle is off (only when someone is inside).
//
// Item trace: "hid" / "unhid" when it starts / stops hiding someone;
// dynamic areas also "shown" / "gone" at the start of each hiding / exposed
// phase. Main thread only.
#include "levelmaker/SIIControlBase.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class NavMeshObstacle;
}  // namespace engine

namespace pellum::levelmaker {

class HideArea_Control : public SIIControlBase {
public:
    engine::Ref<engine::NavMeshObstacle> obstacle;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void OnDestroy() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;

    // Whether this area holds `ub` hidden now.
    bool Holds(const orvane::indiegame::UnitBehaviour* ub) const;

protected:
    // Hide / let go of `ub` (once each: a second call is a no-op).
    void HideUnit(orvane::indiegame::UnitBehaviour* ub);
    void UnhideUnit(orvane::indiegame::UnitBehaviour* ub);
    void ReleaseAll();
    void Trace(const std::string& what) const;

    std::vector<engine::Ref<orvane::indiegame::UnitBehaviour>> hidden_;
};

class DynamicHideArea_Control : public HideArea_Control {
public:
    static constexpr float minValue = 0.0f;
    static constexpr float maxValue = 0.5f;
    static constexpr float kFirstAlpha = 1.0f;
    static constexpr const char* kTint = "_TintColor";

    float stayTime = 4;
    float hideTime = 1;
    float animTime = 1;
    float beginTime = 0;
    bool isShowing = true;
    std::vector<std::shared_ptr<engine::Material>> matList;
    engine::Ref<orvane::indiegame::UnitBehaviour> ub_last;

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;

    void OnBegin();
    void ResetColor();
    void AlphaAnim(const std::shared_ptr<engine::Material>& mat, float toAlpha, float delay, bool first);
    // b true: `ub` exposed (footsteps on, back on its own layer, obstacle
    // off); false: hidden (and obstacle on). Nothing for a null unit.
    void LoseHide(orvane::indiegame::UnitBehaviour* ub, bool b);

    // "beginTime,stayTime,hideTime,animTime" into the four fields; parts
    // that do not parse (or are missing) give 0. Returns false when any did
    // not parse.
    bool ParseTimes(const std::string& text);

private:
    // The running fade of each material of matList.
    std::vector<engine::Tween> tweens_;
    // Units inside the volume; ub_last is the latest of them.
    std::vector<engine::Ref<orvane::indiegame::UnitBehaviour>> inside_;
    int run_ = 0;
};

}  // namespace pellum::levelmaker
