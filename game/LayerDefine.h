#pragma once
// Collision and rendering layers (numbers) and tags (names) the game uses.
#include <string_view>

namespace pellum::common {

struct LayerDefine_C {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int ScenceInteract = 8;  // items and their children
    static constexpr int LocalPlayer = 9;
};

}  // namespace pellum::common

namespace orvane::indiegame {

struct LayerDefine : pellum::common::LayerDefine_C {
    static constexpr int HideArea = 10;  // the player while hidden
    static constexpr int Wall = 11;
};

struct TagDefine {
    static constexpr std::string_view None = "Untagged";
    // Carried by the player while she stands inside a no-border wall.
    static constexpr std::string_view HidePlayer = "HidePlayer";
};

}  // namespace orvane::indiegame
