#pragma once
// ColorBox_Control (item type ColorBox, 13): a coloured cube in one of two
// modes. Line: drawn with a border, solid, pushed by the girl while she
// holds A standing square to a face. NoLine: no border, walk-through, a
// merge target for pushed boxes, and, when bright enough, a hiding place.
// Box switches flip the mode (Switch) after a 2 s border blend.
//
// Record: simpleData the box id; simpleData2 an int (non-zero: Line with
// border 100, else NoLine with border 0; not an int counts as 0);
// simpleData3 "r,g,b,a" bytes (a part that is not a byte gives 0; fewer
// than four parts is logged and the box keeps opaque white).
//
// Template children: "S03_Box01_Line" (material float "_Line", 0..1),
// "S03_Box01" (main colour, its alpha scaled by the template's own
// opacity; its own box collider is the solid body),
// "S03_Box01_Light" (colour "_TintColor", the glow), "AButton" (optional
// floating hint). The item's own box collider gives the faces.
//
// Push: while she is inside in Line mode an alignment check runs each
// frame: her position in the box's space, local x tested before z, within
// 10 % of the collider's size shows the A button and the hint; elsewhere
// they hide. A press while aligned starts the push: "PushStart" 1.667 s,
// then each frame the box moves at colorBoxMoveSpeed along her facing when
// the joystick points less than 30 degrees off it ("PushCycle" plays),
// else "PushCycle" freezes; standing still stops the "tuixiangzi" loop.
// Release: the push off ("PushEnd" at speed 2 for 0.8 s, control back).
// Coming within colorBoxMergeDistance of an active NoLine box merges: the
// push off, then with the game paused (time scale 0) the box slides into
// the other at colorBoxMergeSpeed (real time), takes the saturating sum of
// both colours, takes the other's place in every box switch's target list,
// and the other box is deactivated.
//
// Hiding: a NoLine box whose r, g, b reach colorBoxHide_R/G/B hides a unit
// inside (UnitHide, layer kind). Whatever TriggerIn applied is undone by
// TriggerOut, and a mode change with a unit inside swaps the effects, so
// a switched box never leaves her hidden or pushing from afar.
//
// Colour-blind aid: the faces also show the colour as stripes while the
// option is on (ColorBoxPattern.h), a merged colour the stripes of both.
//
// Item trace: "Line"/"NoLine" (the mode, at Begin and on every change),
// "push", "push off", "merged TYPE#INDEX" (the absorbed box), "hid" and
// "unhid" (a unit hidden inside, let go). Main thread only.
#include "controls/puzzles/ISwitchControl.h"

#include "levelmaker/SIIControlBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class CharacterController;
class Material;
class Renderer;
}  // namespace engine

namespace orvane::indiegame {
class PlayerBehaviour;
}

namespace pellum::levelmaker {

class ColorBoxSwitch_Control;

enum class BoxMode : int { Line = 0, NoLine = 1 };

class ColorBox_Control : public SIIControlBase, public orvane::indiegame::ISwitchControl {
public:
    BoxMode mode = BoxMode::Line;
    engine::Color32 color{255, 255, 255, 255};
    engine::Ref<engine::Transform> floatText;
    engine::Tween curTween_text;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<orvane::indiegame::PlayerBehaviour> target_ub;
    float accelerateTime = 2;
    bool inAnimation = false;
    bool inAnimationEnd = false;
    bool isABtnHolding = false;
    engine::Ref<engine::Renderer> lineMesh;
    engine::Ref<engine::Renderer> colorMesh;
    engine::Ref<engine::Renderer> colorRenderLight;
    float animTime = 2;
    std::string id;
    engine::Tween curTween_move;
    engine::Ref<engine::CharacterController> moveControl;
    bool hideFlag = false;
    engine::Vector3 pushPos;
    engine::RoutineHandle pushRoutine;
    bool isMergingBox = false;

    ColorBox_Control();

    void Begin(ScenceInteractItem* item) override;
    void End() override;
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override;
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override;
    void Update() override;

    engine::Transform* Transform() override { return GetTransform(); }
    std::string Id() const override { return id; }
    void Switch() override;

    void ChangeMode(BoxMode newMode);
    void SetLineValue(float v);
    float GetLineValue() const;
    void SetColor(engine::Color32 c);
    void SetFloatAVisible(bool b);
    void ShowBorder(std::function<void()> callBack);
    void HideBorder(std::function<void()> callBack);
    void BeginPush();
    void EndPush();
    std::vector<ColorBox_Control*> GetNearbyNoLineBoxes() const;
    std::vector<ColorBoxSwitch_Control*> GetNearbyBoxSwitches() const;

    engine::Routine OnBlendShape(float fromV, float toV, std::function<void()> callBack);
    engine::Routine OnCheckPosition();
    engine::Routine OnPush(engine::Ref<orvane::indiegame::PlayerBehaviour> ub);
    engine::Routine OnPushOff(engine::Ref<orvane::indiegame::PlayerBehaviour> ub);
    engine::Routine OnMerging(engine::Ref<orvane::indiegame::PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox);
    engine::Routine OnMergeBox(engine::Ref<orvane::indiegame::PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox);

    // The saturating per-channel sum of two colours (alpha too).
    static engine::Color32 MergeColor(engine::Color32 a, engine::Color32 b);
    // The push axis for a point in the box's local space and the collider's
    // size: 'z' (|x| < 10 % of size.x), else 'x' (|z| < 10 % of size.z),
    // else 0 (not square to a face).
    static char PushAxis(engine::Vector3 local, engine::Vector3 size);
    // True when the joystick's yaw is less than 30 degrees off the push
    // direction `movDir` (y ignored).
    static bool InPushCone(float joystickYaw, engine::Vector3 movDir);

    // Whether the A button and hint show now (she stands square to a face).
    bool IsAligned() const { return aligned_; }

private:
    void ApplyInside();
    void UndoInside();
    void StartCheck();
    void StopPushRoutines();
    void MergeDone(engine::Ref<orvane::indiegame::PlayerBehaviour> ub, engine::Ref<ColorBox_Control> targetBox);
    void Trace(const std::string& what) const;

    std::shared_ptr<engine::Material> lineMat_, colorMat_, lightMat_;
    engine::Ref<engine::BoxCollider> solid_;
    engine::RoutineHandle checkRoutine_, blendRoutine_, pushOffRoutine_;
    // The unit inside the trigger volume, and what TriggerIn applied to it.
    engine::Ref<orvane::indiegame::UnitBehaviour> inside_;
    bool subscribed_ = false;
    engine::Ref<orvane::indiegame::UnitBehaviour> hidden_;
    bool aligned_ = false;
    bool soundOn_ = false;
    float opacity_ = 1;
    bool opacityRead_ = false;
};

}  // namespace pellum::levelmaker
