/*
 * Hands Helper a callback that reads NameSpace when called, not at install.
 */
#include "game/GlobalDefine_C.h"

#include "framework/Helper.h"

namespace pellum::common {

void GlobalDefine_C::Install() {
    Helper::NameSpaceSource = [] { return GlobalDefine_C::NameSpace; };
}

}  // namespace pellum::common
