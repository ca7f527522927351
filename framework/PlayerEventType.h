#pragma once
// Ids of a character's own string channel.
namespace pellum::common {

struct PlayerEventType {
    // Payload: bool, true when the character enters a water volume, false when it leaves.
    static constexpr const char* EnterWater = "EnterWater";
};

}  // namespace pellum::common
