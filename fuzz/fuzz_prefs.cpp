// Preferences file reader (prefs.json): any bytes give a store (possibly
// empty) without a crash, and what the store writes reads back to the same
// file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzzing::WriteScratch("prefs.json", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Prefs::Open(path);
    fuzzing::Check(engine::Prefs::Save(), "preferences not saved");
    const std::string first = fuzzing::ReadScratch(path);
    engine::Prefs::Open(path);
    fuzzing::Check(engine::Prefs::Save(), "preferences not saved again");
    fuzzing::Check(fuzzing::ReadScratch(path) == first, "written preferences read back different");
    engine::Prefs::Close();
    return 0;
}
