#pragma once
// Every clip the generator writes, by its path under Audio/ (without
// extension), with the peak level it is mixed to.
#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

struct ClipRecipe {
    std::string path;  // "effect/lagan", "music/zuriro_ui"
    float peak;        // linear; music sits well below the effects
    std::function<Buffer()> make;
};

const std::vector<ClipRecipe>& Catalog();

}  // namespace soundgen
