/*
 * Keeps the hold counts in a component on the unit's own object, which the static calls look up
 * each time, so callers need nothing but the unit. Hide and Unhide change the layer or tag when a
 * count leaves or reaches 0, and both end in Apply, which works out the footstep switch from the
 * two counts together.
 */
#include "characters/UnitHide.h"

#include "characters/FootEffectControl.h"
#include "characters/UnitBehaviour.h"

#include "game/LayerDefine.h"

#include "engine/core/SceneObject.h"

namespace orvane::indiegame {

namespace {
UnitHide* StateOf(const UnitBehaviour* ub) {
    return ub && ub->Owner() ? ub->Owner()->GetComponent<UnitHide>() : nullptr;
}
}  // namespace

void UnitHide::Hide(UnitBehaviour* ub, Kind kind) {
    if (!ub || !ub->Owner()) return;
    UnitHide* s = StateOf(ub);
    if (!s) s = ub->Owner()->AddComponent<UnitHide>();
    if (kind == Kind::Layer) {
        // The layer is read only as the count leaves 0; a later hider would otherwise save
        // HideArea as the layer to go back to.
        if (s->layerCount_++ == 0) s->shownLayer_ = ub->Owner()->Layer();
    } else {
        if (s->tagCount_++ == 0) ub->Owner()->SetTag(std::string(TagDefine::HidePlayer));
    }
    s->Apply();
}

void UnitHide::Unhide(UnitBehaviour* ub, Kind kind) {
    UnitHide* s = StateOf(ub);
    if (!s) return;
    int& count = kind == Kind::Layer ? s->layerCount_ : s->tagCount_;
    if (count == 0) return;
    --count;
    if (count == 0) {
        if (kind == Kind::Layer) ub->Owner()->SetLayer(s->shownLayer_);
        else ub->Owner()->SetTag(std::string(TagDefine::None));
    }
    s->Apply();
}

int UnitHide::Count(const UnitBehaviour* ub, Kind kind) {
    const UnitHide* s = StateOf(ub);
    if (!s) return 0;
    return kind == Kind::Layer ? s->layerCount_ : s->tagCount_;
}

bool UnitHide::IsHidden(const UnitBehaviour* ub) {
    return Count(ub, Kind::Layer) > 0 || Count(ub, Kind::Tag) > 0;
}

void UnitHide::Apply() {
    engine::SceneObject* o = Owner();
    // Set again on each call while held, so a layer changed elsewhere in between is overwritten by
    // the next Hide or Unhide of either kind.
    if (layerCount_ > 0) o->SetLayer(LayerDefine::HideArea);
    // Footsteps of an inactive model count too: she may be hidden while a
    // story has her model switched off.
    if (auto* foot = o->GetComponentInChildren<FootEffectControl>(true))
        foot->disableEffect = layerCount_ > 0 || tagCount_ > 0;
}

}  // namespace orvane::indiegame
