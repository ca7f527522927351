#pragma once
// The screen channel: the one SingleEvent<int> of the ids in
// framework/UIEventType.h. The screen manager publishes it as
// UIManager::Event; code below the screens (the quality setting) notifies
// it here. Main thread only.
#include "framework/SingleEvent.h"

namespace pellum::common {

struct ScreenChannel {
    static inline SingleEvent<int> Event;
};

}  // namespace pellum::common
