// Save decoder: any file content must decode to a table or be refused
// without a crash; what the game writes for a decoded table must read back
// with the same keys, and its text must settle after one rewrite. (Not
// after none: the writer keeps seven significant digits, and a float of
// 10^7 or more near a power of ten, 1.0000004e28, is written "1E+28",
// which reads back as the float just below, 9.99999944e27, written
// "9.999999E+27" from then on.) The same text under the file's cipher
// decodes to the same table, and the typed getters answer for every key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/codec/GameJsonWriter.h"
#include "game/SaveDataHelper.h"

using orvane::indiegame::SaveDataHelper;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bool encrypted = false;
    auto table = SaveDataHelper::DecodeSaveText(text, nullptr, &encrypted);
    if (!encrypted) {
        // A plain text under the cipher is read as the plain text is. (The
        // byte order mark belongs to the outer text: one is taken off there.)
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        const std::string inner = text.starts_with(kBom) ? text.substr(kBom.size()) : text;
        auto wrapped = SaveDataHelper::DecodeSaveText(std::string(kBom) + SaveDataHelper::Compress(inner));
        fuzzing::Check(wrapped.has_value() == table.has_value(), "the cipher layer changed whether it decodes");
        if (table)
            fuzzing::Check(engine::WriteGameJson(engine::JsonValue(*wrapped)) ==
                               engine::WriteGameJson(engine::JsonValue(*table)),
                           "the cipher layer changed the table");
    }
    if (!table) return 0;
    auto once = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*table));
    fuzzing::Check(once && once->Size() == table->Size(), "a written save reads back with other keys");
    const std::string settled = engine::WriteGameJson(engine::JsonValue(*once));
    auto twice = SaveDataHelper::DecodeSaveText(SaveDataHelper::EncodeSaveText(*once));
    fuzzing::Check(twice && engine::WriteGameJson(engine::JsonValue(*twice)) == settled, "a rewritten save changed");
    SaveDataHelper::Cache() = *table;
    for (const auto& [key, value] : *table) {
        (void)SaveDataHelper::GetInt(key, 0);
        (void)SaveDataHelper::GetBool(key, false);
        (void)SaveDataHelper::GetFloat(key, 0.f);
        (void)SaveDataHelper::GetString(key, "");
    }
    for (const auto& [key, value] : *table) (void)SaveDataHelper::GetTable(key);
    SaveDataHelper::Cache() = {};
    return 0;
}
