#include "GameTypes.h"

namespace game_main {

void RegisterAllTypes() {}

}  // namespace game_main
