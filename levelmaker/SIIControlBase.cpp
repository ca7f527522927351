/*
 * Stores the controlled item in ownerSII for derived controllers to use.
 */
#include "levelmaker/SIIControlBase.h"

#include "levelmaker/ScenceInteractItem.h"

namespace pellum::levelmaker {

void SIIControlBase::Begin(ScenceInteractItem* item) { ownerSII = item; }

}  // namespace pellum::levelmaker
