#include "levelmaker/LightTools.h"

#include "engine/render/Light.h"
#include "game/RuntimeGlobalValue.h"

namespace orvane::indiegame {

void LightTools::SetLightEffect() {
    engine::Light* light = RuntimeGlobalValue::GlbDirLit.Get();
    if (!light) return;
    const std::string& name = RuntimeGlobalValue::CurrentLevelName;
    bool full = name.starts_with("Level-4") && name != "Level-4-1";
    light->shadowStrength = full ? kFullShadow : kNoShadow;
}

}  // namespace orvane::indiegame
