#include "game/GameTypes.h"

#include "game/GameSetting.h"
#include "game/GlobalDefine_C.h"

namespace orvane::indiegame {

void RegisterGameTypes() {
    GameSetting::RegisterType();
    pellum::common::GlobalDefine_C::Install();
}

}  // namespace orvane::indiegame
