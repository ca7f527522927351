/*
 * Enters the level item components in the engine's type registry under fixed full names, so that
 * they can be found by string. ScenceInteractItem searches the same registry for its controllers,
 * by the name that ControlClassName builds.
 */
#include "levelmaker/ItemTypes.h"

#include "levelmaker/InteractAssetManager.h"
#include "levelmaker/SIIControlBase.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "levelmaker/ScenceInteractReceiver.h"

#include "engine/core/TypeRegistry.h"

namespace pellum::levelmaker {

void RegisterItemTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<SIIControlBase>("pellum.levelmaker.SIIControlBase");
    r.Register<ScenceInteractItem>("pellum.levelmaker.ScenceInteractItem");
    r.Register<ScenceInteractReceiver>("pellum.levelmaker.ScenceInteractReceiver");
    r.Register<ScenceInteractObjectManager>("pellum.levelmaker.ScenceInteractObjectManager");
    r.Register<InteractAssetManager>("pellum.levelmaker.InteractAssetManager");
}

}  // namespace pellum::levelmaker
