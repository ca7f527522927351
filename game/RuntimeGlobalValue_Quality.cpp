/*
 * Changes the quality level in three steps: save store, engine settings, then listeners. SetInt
 * changes memory alone, so the choice reaches disk with the next save.
 */
#include "game/RuntimeGlobalValue_C.h"

#include <optional>

#include "engine/core/QualitySettings.h"
#include "framework/ScreenChannel.h"
#include "framework/UIEventType.h"
#include "game/SaveDataHelper.h"

namespace pellum::common {

using orvane::indiegame::SaveDataHelper;

void RuntimeGlobalValue_C::SetQALevel(QualityLevel level) {
    SaveDataHelper::SetInt("QualityLevel", static_cast<int>(level));
    struct Knobs {
        int pixelLights, textureLimit, bones;
    };
    // Stays empty for a value outside the enum, such as 5 cast to the type; the engine settings
    // then keep their previous values.
    std::optional<Knobs> knobs;
    switch (level) {
        case QualityLevel::High: knobs = Knobs{3, 0, 4}; break;
        case QualityLevel::Normal: knobs = Knobs{1, 1, 2}; break;
        case QualityLevel::Low: knobs = Knobs{0, 2, 1}; break;
    }
    if (knobs) {
        engine::QualitySettings::SetPixelLightCount(knobs->pixelLights);
        engine::QualitySettings::SetMasterTextureLimit(knobs->textureLimit);
        engine::QualitySettings::SetBlendWeights(knobs->bones);
    }
    // Comes last so that listeners find the new level already stored and applied.
    ScreenChannel::Event.Notify(UIEventType_C::QualityChanged, std::any(static_cast<int>(level)));
}

}  // namespace pellum::common
