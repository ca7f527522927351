#pragma once
// The game's music: gentle pieces longer than 15 s. Loops are seamless
// (note tails and the reverb wrap round to the start).
#include "Dsp.h"

#include <string>

namespace soundgen {

// "zuriro_ui", "zuriro_chapter1".."zuriro_chapter6", "Duvivo Zavuzoze Dazeda".
Buffer MakeMusic(const std::string& name);

}  // namespace soundgen
