/*
 * Sets the main directional light's shadow strength from the current level, choosing between two
 * fixed values, and does nothing without a light.
 */
#include "levelmaker/LightTools.h"

#include "engine/render/Light.h"
#include "game/LevelName.h"
#include "game/RuntimeGlobalValue.h"

namespace orvane::indiegame {

void LightTools::SetLightEffect() {
    engine::Light* light = RuntimeGlobalValue::GlbDirLit.Get();
    if (!light) return;
    bool full = LevelName::Current().HasGroundShadows();
    light->shadowStrength = full ? kFullShadow : kNoShadow;
}

}  // namespace orvane::indiegame
