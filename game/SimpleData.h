#pragma once
// Wall corner positions kept in an item's simpleData3, in the engine's JSON
// form of objects: {"positions":[{"x":..,"y":..,"z":..}, ...]}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace pellum::levelmaker {

class SimpleData {
public:
    std::vector<engine::Vector3> positions;

    // Overwrite read: a "positions" key replaces the whole list, an absent
    // key leaves it; other keys are ignored. False (record unchanged) for
    // text that is not a JSON object or a malformed "positions".
    bool FromJsonOverwrite(std::string_view json);
    std::string ToJson() const;
};

}  // namespace pellum::levelmaker
