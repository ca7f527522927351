/*
 * Switches touch input through whichever recogniser is installed and reads the saved quality
 * level. With none installed, DisableInputEvent still records the flag, but no recogniser is told.
 */
#include "game/RuntimeGlobalValue_C.h"

#include "game/SaveDataHelper.h"

namespace pellum::common {

using orvane::indiegame::SaveDataHelper;

void RuntimeGlobalValue_C::DisableInputEvent(bool b) {
    if (inputSwitch_) inputSwitch_->SetInputEnabled(!b);
    isInputDisable = b;
}

RuntimeGlobalValue_C::QualityLevel RuntimeGlobalValue_C::QALevel() {
    return static_cast<QualityLevel>(SaveDataHelper::GetInt("QualityLevel", static_cast<int>(QualityLevel::Low)));
}

}  // namespace pellum::common
