/*
 * Switches a wall between solid and borderless. WallBorderCtr fades the border in the material
 * and, when the fade ends, TurnInto replaces the controller on the same object. The new
 * controller's Begin finds that same WallBorderCtr and runs Init again with the item's record,
 * which sets the border to match the new type. The borderless controller hides units that enter
 * and keeps them in hidden_, so End or OnDestroy can let them go.
 */
#include "controls/puzzles/Wall_Control.h"

#include "controls/puzzles/PuzzleSteps.h"

#include "characters/UnitBehaviour.h"
#include "characters/UnitHide.h"

#include "framework/Helper.h"
#include "game/LayerDefine.h"
#include "game/EnumNames.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "game/SimpleData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace pellum::levelmaker {

using orvane::indiegame::UnitBehaviour;
using orvane::indiegame::UnitHide;

// ------------------------------------------------------------ WallBorderCtr

void WallBorderCtr::Awake() { FindMesh(); }

// Called from both Awake and Init, so the order of the two does not matter. looked_ is set even
// when no mesh is found, and the search is not repeated.
void WallBorderCtr::FindMesh() {
    if (looked_) return;
    looked_ = true;
    if (auto* mesh = GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) material_ = mesh->GetMaterial();
}

// Also runs after each change of kind, so corners and border are set again from the record.
void WallBorderCtr::Init(const std::shared_ptr<InteractItem>& data) {
    FindMesh();
    const std::string tag = puzzles::Tag(item.Get());
    if (!data->simpleData3.empty()) {
        SimpleData corners;
        corners.positions.resize(4);
        if (!corners.FromJsonOverwrite(data->simpleData3) || corners.positions.size() < 4) {
            engine::Log::Error(tag + ": simpleData3 does not hold four corner positions; the corners stay");
        } else {
            // All four pieces are looked up before one is moved, so a missing piece cannot leave
            // the wall half placed.
            std::array<engine::Transform*, 4> found{};
            bool all = true;
            for (size_t i = 0; i < 4; ++i) {
                found[i] = pellum::common::Helper::FindChildByName(GetTransform(), wallNames[i]);
                if (!found[i]) {
                    engine::Log::Warning(tag + ": the wall has no corner piece \"" + wallNames[i] + "\"; the corners stay");
                    all = false;
                    break;
                }
            }
            if (all)
                for (size_t i = 0; i < 4; ++i) found[i]->SetPosition(corners.positions[i]);
        }
    }
    // The id and the border are set even when the corners could not be.
    id = data->simpleData;
    if (data->type == InteractItemType::NoBorderWall) SetLineValue(0);
    else if (data->type == InteractItemType::Wall) SetLineValue(100);
}

// Callers use 0 to 100 and the shader value is 0 to 1: 75 is stored as 0.75.
void WallBorderCtr::SetLineValue(float v) {
    if (material_) material_->SetFloat("_Line", v / 100.f);
}

float WallBorderCtr::GetLineValue() const { return material_ ? material_->GetFloat("_Line") * 100.f : 0.f; }

void WallBorderCtr::Switch() {
    // Stopping a running blend also drops its callback, so the change of kind it was heading for
    // does not happen.
    if (blend_) StopRoutine(blend_);
    engine::Ref<WallBorderCtr> self = this;
    // Any value other than 0 counts as bordered, including one left by a half-finished blend.
    if (GetLineValue() != 0)
        blend_ = StartRoutine(OnBlendShape(100, 0, [self] {
            if (self) self->TurnInto(InteractItemType::NoBorderWall);
        }));
    else
        blend_ = StartRoutine(OnBlendShape(0, 100, [self] {
            if (self) self->TurnInto(InteractItemType::Wall);
        }));
}

void WallBorderCtr::ShowBorder(std::function<void()> callBack) { blend_ = StartRoutine(OnBlendShape(0, 100, std::move(callBack))); }

void WallBorderCtr::HideBorder(std::function<void()> callBack) { blend_ = StartRoutine(OnBlendShape(100, 0, std::move(callBack))); }

// Moves the border linearly, one step per frame. From 100 to 0 over 2 s, 0.5 s gives t = 0.25, a
// value of 75.
engine::Routine WallBorderCtr::OnBlendShape(float fromV, float toV, std::function<void()> callBack) {
    float t = 0, value = fromV;
    while (true) {
        // The exact comparison works because t is clamped to 1, which yields exactly 0 or 100 for
        // the blends here. The callback therefore comes a frame after the final value is drawn.
        if (value == toV) {
            // Cleared before the callback, so a Switch made from there does not try to stop this
            // routine.
            blend_ = {};
            if (callBack) callBack();
            co_return;
        }
        // Real time, because a lever's tour holds the time scale at 0 and a scaled step would not
        // advance.
        t += engine::Time::UnscaledDeltaTime() / duration;
        value = fromV + (toV - fromV) * std::clamp(t, 0.f, 1.f);
        SetLineValue(value);
        co_await engine::NextFrame();
    }
}

void WallBorderCtr::TurnInto(InteractItemType type) {
    ScenceInteractItem* owner = item.Get();
    if (!owner) {
        engine::Log::Error("WallBorderCtr: " + Owner()->Name() + " has no item; it cannot change kind");
        return;
    }
    // Destroyed at once, so the look-ups below (and any switch's) see only
    // the new controller.
    for (auto* old = Owner()->GetComponent<WallBase_Control>(); old; old = Owner()->GetComponent<WallBase_Control>()) {
        // End comes before the destruction so that a borderless wall releases its hidden units.
        old->End();
        engine::SceneObject::DestroyImmediate(old);
    }
    // Must change before Begin, because Init picks the border value from the record's type.
    owner->InnerData()->type = type;
    WallBase_Control* next = nullptr;
    if (type == InteractItemType::NoBorderWall) next = Owner()->AddComponent<NoBorderWall_Control>();
    else next = Owner()->AddComponent<Wall_Control>();
    next->Begin(owner);
    TraceItem(*owner, type == InteractItemType::NoBorderWall ? "NoBorderWall" : "Wall");
}

// ------------------------------------------------------------- controllers

void WallBase_Control::Begin(ScenceInteractItem* item) {
    ownerSII = item;
    auto* border = GetComponent<WallBorderCtr>();
    // Added only on the first Begin; after a swap the existing one is found and keeps its
    // material.
    if (!border) border = Owner()->AddComponent<WallBorderCtr>();
    borderControl = border;
    border->item = item;
    border->Init(item->InnerData());
    Owner()->SetLayer(orvane::indiegame::LayerDefine::Wall);
}

void Wall_Control::Begin(ScenceInteractItem* item) {
    WallBase_Control::Begin(item);
    if (auto* c = GetComponent<engine::Collider>()) c->isTrigger = false;
}

void NoBorderWall_Control::Begin(ScenceInteractItem* item) {
    WallBase_Control::Begin(item);
    if (auto* c = GetComponent<engine::Collider>()) c->isTrigger = true;
}

void NoBorderWall_Control::TriggerIn(UnitBehaviour* ub) {
    if (!ub) return;
    UnitHide::Hide(ub, UnitHide::Kind::Tag);
    // Each entry is one Hide and one element here, and TriggerOut undoes one of each. A unit that
    // entered twice stays in the list until its second exit.
    hidden_.emplace_back(ub);
    if (ownerSII) TraceItem(*ownerSII.Get(), "hid");
}

void NoBorderWall_Control::TriggerOut(UnitBehaviour* ub) {
    for (auto it = hidden_.begin(); it != hidden_.end(); ++it)
        if (it->Get() == ub) {
            UnitHide::Unhide(ub, UnitHide::Kind::Tag);
            hidden_.erase(it);
            if (ownerSII) TraceItem(*ownerSII.Get(), "unhid");
            return;
        }
}

// End and OnDestroy can both call this for one swap; the cleared list makes the second call do
// nothing.
void NoBorderWall_Control::ReleaseAll() {
    for (auto& r : hidden_)
        if (UnitBehaviour* ub = r.Get()) UnitHide::Unhide(ub, UnitHide::Kind::Tag);
    hidden_.clear();
}

// Turning solid (or being recycled) lets go of whoever it hid.
void NoBorderWall_Control::End() { ReleaseAll(); }
void NoBorderWall_Control::OnDestroy() { ReleaseAll(); }

}  // namespace pellum::levelmaker
