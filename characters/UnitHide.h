#pragma once
// UnitHide: the one count of what hides a unit, shared by every item that
// hides one (bright colour boxes, hiding areas, borderless walls), so that
// overlapping hiders never expose her while one of them still holds her.
//
// Two ways of hiding, counted apart:
//   Layer  the unit's own object (not its children) on layer HideArea (10)
//          while the count is above 0; when it drops to 0 the layer it had
//          when the first hider came is put back (LocalPlayer, 9, for her).
//   Tag    the unit's object tagged "HidePlayer" while above 0, "Untagged"
//          again at 0.
// While either count is above 0 the unit's footstep effects are off
// (disableEffect of the first FootEffectControl on the unit or below it),
// and on again when both are 0.
//
// Every Hide must be answered by exactly one Unhide of the same kind; an
// Unhide without a Hide is ignored (the count never goes below 0). The
// counts live in a small component added to the unit's object on the first
// Hide. A null unit is ignored. Main thread only.
#include "engine/core/Component.h"

namespace orvane::indiegame {

class UnitBehaviour;

class UnitHide : public engine::Component {
public:
    enum class Kind { Layer, Tag };

    static void Hide(UnitBehaviour* ub, Kind kind);
    static void Unhide(UnitBehaviour* ub, Kind kind);
    // How many hiders of `kind` hold the unit now.
    static int Count(const UnitBehaviour* ub, Kind kind);
    // True while any hider holds the unit.
    static bool IsHidden(const UnitBehaviour* ub);

private:
    void Apply();

    int layerCount_ = 0;
    int tagCount_ = 0;
    int shownLayer_ = 0;
};

}  // namespace orvane::indiegame
