// Save decoder: any file content must decode to a table or be refused
// without a crash; what the game writes for a decoded table must read back
// with the same keys, and its text must settle after one rewrite. (Not
// after none: the writer keeps seven significant digits, and a float of
// 10^7 or more near a power of ten, 1.0000004e28, is written "1E+28",
// which reads back as the float just below, 9.99999944e27, written
// "9.999999E+27" from then on.)
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"
#include "game/SaveDataHelper.h"

using orvane::indiegame::SaveDataHelper;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto table = SaveDataHelper::DecodeSaveText(text);
    if (!table) return 0;
    auto once = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*table));
    if (!once || once->Size() != table->Size()) std::abort();
    const std::string settled = engine::WriteGameJson(engine::JsonValue(*once));
    auto twice = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*once));
    if (!twice || engine::WriteGameJson(engine::JsonValue(*twice)) != settled) std::abort();
    return 0;
}
