/*
 * Declares the settings record to the type registry; repeating the call is harmless.
 */
#include "game/GameTypes.h"

#include "game/GameSetting.h"

namespace orvane::indiegame {

void RegisterGameTypes() {
    GameSetting::RegisterType();
}

}  // namespace orvane::indiegame
