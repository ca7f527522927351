#pragma once
// The process-wide values of the running game. Main thread only.
#include <string>

#include "game/RuntimeGlobalValue_C.h"

namespace orvane::indiegame {

class RuntimeGlobalValue : public pellum::common::RuntimeGlobalValue_C {
public:
    // The level being played ("Level-2-3"); set by the gaming state once the
    // level scene has loaded; empty before the first level.
    static inline std::string CurrentLevelName;
};

}  // namespace orvane::indiegame
