/*
 * Adds constant folder prefixes to those inherited from AssetPath_C, so one class name reaches
 * both sets; each value keeps its trailing slash, so ConfigPath + "Items" gives "Config/Items" by
 * plain concatenation.
 */
#pragma once
// The game's resource folders on top of the framework's.
#include "assets/AssetPath_C.h"

namespace orvane::indiegame {

class AssetPath : public pellum::common::AssetPath_C {
public:
    static inline const std::string AIPath = "AI/";
    static inline const std::string ConfigPath = "Config/";
    static inline const std::string VillagerPath = "Villager/";
    static inline const std::string BuildingPath = "Building/";
    static inline const std::string EnemyPath = "Enemy/";
    static inline const std::string NeutralPath = "Neutral/";
    static inline const std::string FriendPath = "Friend/";
};

}  // namespace orvane::indiegame
