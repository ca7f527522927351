// Options file reader (options.json): any bytes give options without a
// crash; whatever is read lies in the ranges the menus and devices accept,
// and what the game writes for it reads back to the same file.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "engine/resources/AppPaths.h"
#include "game/PlayerSettings.h"

using orvane::indiegame::PlayerSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    engine::AppPaths::Configure("", fuzzing::ScratchDir() + "/data", fuzzing::ScratchDir() + "/cache");
    engine::AppPaths::EnsureDir(engine::AppPaths::PersistentDataPath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzing::WriteScratch("input-options.json",
                                                    std::string_view(reinterpret_cast<const char*>(data), size));
    PlayerSettings::Load(input);
    const PlayerSettings& s = PlayerSettings::Current();
    fuzzing::Check(s.musicVolume >= 0 && s.musicVolume <= 1 && s.effectsVolume >= 0 && s.effectsVolume <= 1,
                   "volume outside 0..1");
    fuzzing::Check(s.deadZone >= 0.05f && s.deadZone <= 0.6f, "dead zone outside its range");
    fuzzing::Check(std::find(std::begin(PlayerSettings::kFrameCaps), std::end(PlayerSettings::kFrameCaps),
                             s.frameCap) != std::end(PlayerSettings::kFrameCaps),
                   "unknown frame cap");
    fuzzing::Check(s.windowWidth >= 320 && s.windowHeight >= 240, "window too small");
    fuzzing::Check(PlayerSettings::Save(), "options not saved");
    const std::string first = fuzzing::ReadScratch(PlayerSettings::FilePath());
    PlayerSettings::Load(PlayerSettings::FilePath());
    fuzzing::Check(PlayerSettings::Save(), "options not saved again");
    fuzzing::Check(fuzzing::ReadScratch(PlayerSettings::FilePath()) == first, "written options read back different");
    return 0;
}
