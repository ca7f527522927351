// Save decoder: any file content must decode to a table or be refused
// without a crash; a decoded table must survive encode-then-decode.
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
    std::string json = engine::WriteGameJson(engine::JsonValue(*table));
    auto again = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*table));
    if (!again || engine::WriteGameJson(engine::JsonValue(*again)) != json) std::abort();
    return 0;
}
