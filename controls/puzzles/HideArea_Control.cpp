/*
 * Hides units while they stand in an area and lets them go when they leave or when the item ends
 * or is destroyed. hidden_ lists the units this area has hidden, and each entry stands for one
 * UnitHide::Hide still to be undone. The cycling kind adds a chain of fades: AlphaAnim sets up one
 * fade of one material, and its completion sets up the next. The first material's fades also flip
 * isShowing and, through LoseHide, hide or expose ub_last.
 */
#include "controls/puzzles/HideArea_Control.h"

#include "controls/puzzles/PuzzleSteps.h"

#include "characters/UnitBehaviour.h"
#include "characters/UnitHide.h"

#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace pellum::levelmaker {

using orvane::indiegame::UnitBehaviour;
using orvane::indiegame::UnitHide;

// --- HideArea_Control ----------------------------------------------------

void HideArea_Control::Trace(const std::string& what) const {
    if (ScenceInteractItem* item = ownerSII.Get()) TraceItem(*item, what);
}

void HideArea_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    // A reused item may still list units from its last use; they are let go before the new one
    // starts.
    ReleaseAll();
    auto* box = GetComponent<engine::BoxCollider>();
    engine::NavMeshObstacle* o = GetComponent<engine::NavMeshObstacle>();
    if (!box) {
        engine::Log::Warning(puzzles::Tag(item) +
                             ": collider: no box collider, so no navigation obstacle; enemies may walk through");
        // A reused object can already carry an obstacle, which must not go on blocking with an old
        // shape.
        if (o) o->SetEnabled(false);
        obstacle.Reset();
        return;
    }
    // An obstacle already on the object is used again, so repeated Begins do not pile up
    // components.
    if (!o) o = Owner()->AddComponent<engine::NavMeshObstacle>();
    o->shape = engine::NavMeshObstacle::kBox;
    o->center = box->center;
    o->size = box->size;
    o->carving = true;
    o->SetEnabled(true);
    obstacle = o;
}

bool HideArea_Control::Holds(const UnitBehaviour* ub) const {
    return ub && std::any_of(hidden_.begin(), hidden_.end(), [ub](const auto& r) { return r.Get() == ub; });
}

void HideArea_Control::HideUnit(UnitBehaviour* ub) {
    // UnitHide counts its hides per unit, so a second Hide from the same area would need a second
    // Unhide. This check keeps it at one.
    if (!ub || Holds(ub)) return;
    UnitHide::Hide(ub, UnitHide::Kind::Layer);
    hidden_.emplace_back(ub);
    Trace("hid");
}

void HideArea_Control::UnhideUnit(UnitBehaviour* ub) {
    for (auto it = hidden_.begin(); it != hidden_.end(); ++it)
        if (it->Get() == ub) {
            UnitHide::Unhide(ub, UnitHide::Kind::Layer);
            hidden_.erase(it);
            Trace("unhid");
            return;
        }
}

void HideArea_Control::ReleaseAll() {
    std::vector<engine::Ref<UnitBehaviour>> held;
    // The list is emptied before the first Unhide, so a call back into this area meanwhile finds
    // nobody held and cannot let a unit go twice.
    held.swap(hidden_);
    for (auto& r : held)
        if (UnitBehaviour* ub = r.Get()) UnitHide::Unhide(ub, UnitHide::Kind::Layer);
}

void HideArea_Control::TriggerIn(UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    HideUnit(ub);
}

void HideArea_Control::TriggerOut(UnitBehaviour* ub) {
    SIIControlBase::TriggerOut(ub);
    UnhideUnit(ub);
}

// Recycled (or destroyed) with someone inside: let them go.
void HideArea_Control::End() {
    SIIControlBase::End();
    ReleaseAll();
}

// Harmless after End, which has already emptied the list; needed when the object is destroyed
// without it.
void HideArea_Control::OnDestroy() { ReleaseAll(); }

// --- DynamicHideArea_Control ---------------------------------------------

bool DynamicHideArea_Control::ParseTimes(const std::string& text) {
    std::vector<std::string> parts = puzzles::SplitCommas(text);
    // This is the order of the text, not that of the members' declaration. "1,4,x,1" gives
    // beginTime 1, stayTime 4, hideTime 0, animTime 1 and returns false; parts after the fourth
    // are ignored.
    float* fields[4] = {&beginTime, &stayTime, &hideTime, &animTime};
    bool ok = parts.size() >= 4;
    for (size_t i = 0; i < 4; ++i) {
        std::optional<float> v = i < parts.size() ? puzzles::ParseFloat(parts[i]) : std::nullopt;
        if (!v) ok = false;
        *fields[i] = v.value_or(0.f);
    }
    return ok;
}

void DynamicHideArea_Control::Begin(ScenceInteractItem* item) {
    HideArea_Control::Begin(item);
    const std::string& data = item->InnerData()->simpleData;
    if (!ParseTimes(data))
        engine::Log::Error(puzzles::Tag(item) + ": simpleData \"" + data +
                           "\" is not beginTime,stayTime,hideTime,animTime; what does not parse counts as 0");
    isShowing = true;
    ub_last.Reset();
    inside_.clear();
    OnBegin();
}

void DynamicHideArea_Control::OnBegin() {
    engine::Log::Info("DynamicHideArea_Control begion:" + std::to_string(beginTime));
    matList.clear();
    std::vector<engine::Renderer*> renderers;
    Owner()->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers)
        for (auto& m : r->GetMaterials())
            if (m) matList.push_back(m);
    if (matList.empty())
        engine::Log::Warning(puzzles::Tag(ownerSII.Get()) + ": no renderer to fade; the area hides on its cycle unseen");
    ResetColor();
    // Raised before the kills, so a callback of the old cycle that still fires sees another number
    // and does nothing.
    ++run_;
    for (auto& t : tweens_) t.Kill();
    tweens_.assign(matList.size(), engine::Tween());
    // Only the first material is flagged to drive the area's state, so each phase change happens
    // once however many materials fade.
    for (size_t i = 0; i < matList.size(); ++i) AlphaAnim(matList[i], kFirstAlpha, beginTime, i == 0);
}

void DynamicHideArea_Control::ResetColor() {
    for (auto& m : matList) {
        engine::Color c = m->GetColor(kTint);
        c.a = 0;
        m->SetColor(kTint, c);
    }
}

// Sets up one fade, whose completion calls this again for the next. With times "1,4,2,1" the alpha
// rises to 1.0 from 1 s to 2 s, goes to 0.5 from 4 s to 5 s, falls to 0 from 9 s to 10 s and is
// back at 0.5 at 13 s. Units are exposed from 9 s to 13 s.
void DynamicHideArea_Control::AlphaAnim(const std::shared_ptr<engine::Material>& mat, float toAlpha, float delay,
                                        bool first) {
    auto at = std::find(matList.begin(), matList.end(), mat);
    if (at == matList.end()) return;
    const size_t index = static_cast<size_t>(at - matList.begin());
    const int run = run_;
    engine::Ref<DynamicHideArea_Control> self = this;
    // Held weakly, so the callback does not keep the material alive; if it is gone, the chain ends
    // there.
    std::weak_ptr<engine::Material> weak = mat;
    engine::Tween t = engine::Tweens::MaterialFade(mat, kTint, toAlpha, animTime)
                          .SetEase(engine::Ease::Linear)
                          .SetDelay(delay);
    t.OnStart([self, run, first, toAlpha] {
        if (!self || self->run_ != run) return;
        if (first && toAlpha == minValue) {
            self->isShowing = false;
            self->Trace("gone");
            self->LoseHide(self->ub_last.Get(), true);
        }
    });
    t.OnComplete([self, run, first, toAlpha, weak] {
        if (!self || self->run_ != run) return;
        std::shared_ptr<engine::Material> m = weak.lock();
        if (!m) return;
        // Exact comparison works because toAlpha is a copy of one of the constants. The opening
        // fade to 1.0 takes the second branch and so goes on to 0.5.
        if (toAlpha == maxValue) self->AlphaAnim(m, minValue, self->stayTime, first);
        else self->AlphaAnim(m, maxValue, self->hideTime, first);
        if (first && toAlpha == maxValue) {
            self->isShowing = true;
            self->Trace("shown");
            self->LoseHide(self->ub_last.Get(), false);
            // Exposed with someone inside turned the obstacle off; it comes
            // back with the area even when they have left meanwhile.
            if (engine::NavMeshObstacle* o = self->obstacle.Get()) o->SetEnabled(true);
        }
    });
    if (index < tweens_.size()) tweens_[index] = t;
}

void DynamicHideArea_Control::LoseHide(UnitBehaviour* ub, bool b) {
    if (!ub) return;
    if (b) UnhideUnit(ub);
    else HideUnit(ub);
    if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(!b);
}

void DynamicHideArea_Control::TriggerIn(UnitBehaviour* ub) {
    // Goes straight to SIIControlBase, because HideArea_Control::TriggerIn would hide the unit
    // even during an exposed phase.
    SIIControlBase::TriggerIn(ub);
    if (!ub) return;
    if (std::none_of(inside_.begin(), inside_.end(), [ub](const auto& r) { return r.Get() == ub; }))
        inside_.emplace_back(ub);
    ub_last = ub;
    LoseHide(ub, !isShowing);
}

void DynamicHideArea_Control::TriggerOut(UnitBehaviour* ub) {
    HideArea_Control::TriggerOut(ub);
    // Entries whose unit no longer exists are dropped too, so ub_last is not set to a dead one.
    std::erase_if(inside_, [ub](const auto& r) { return !r || r.Get() == ub; });
    // Whoever else is still inside is the one the cycle now acts on.
    ub_last = inside_.empty() ? engine::Ref<UnitBehaviour>() : inside_.back();
}

void DynamicHideArea_Control::End() {
    HideArea_Control::End();
    // As in OnBegin, the number goes up before the kills. The materials are then made transparent
    // again, where the next cycle starts.
    ++run_;
    for (auto& t : tweens_) t.Kill();
    tweens_.clear();
    for (auto& m : matList) engine::Tweens::Kill(m.get());
    ResetColor();
    ub_last.Reset();
    inside_.clear();
    isShowing = true;
}

}  // namespace pellum::levelmaker
