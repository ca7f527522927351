/*
 * Gives a body the id from its record when it begins, for a switch to match.
 */
#include "controls/puzzles/Body_Control.h"

#include "game/InteractItem.h"
#include "levelmaker/ScenceInteractItem.h"

namespace pellum::levelmaker {

void Body_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    // A null item leaves the id empty.
    id = item ? item->InnerData()->simpleData : std::string();
}

void Body_Control::End() { SIIControlBase::End(); }

}  // namespace pellum::levelmaker
