#pragma once
// The process-wide string channel. It is created on first use and lives
// until the process ends; main thread only.
#include "framework/SingleEvent.h"

#include <string>

namespace pellum::common {

class GlobalEvent : public SingleEvent<std::string> {
public:
    static GlobalEvent& Instance();

private:
    GlobalEvent() = default;
};

// Ids of the global channel.
struct GlobalEventKey_C {
    // Payload: the level name (std::string). Sent once the level scene has loaded.
    static constexpr const char* LoadInteractObjects = "LoadInteractObjects";
    // No payload. Sent when the level's item records have been read and queued.
    static constexpr const char* LoadInteractObjects_Ok = "LoadInteractObjects_Ok";
};

}  // namespace pellum::common
