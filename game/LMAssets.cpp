#include "game/LMAssets.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace pellum::levelmaker {

std::shared_ptr<LMAssets> LMAssets::LoadFile(const std::string& name) {
    std::string path = ItemFolder() + name;
    // Read as bytes, not through the store's parsed-JSON cache: level data
    // takes every number as a single-precision float.
    std::optional<std::vector<uint8_t>> bytes = engine::Resources::LoadBytes(path, {".json"});
    if (!bytes) return nullptr;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ListReadReport report;
    auto assets = std::make_shared<LMAssets>();
    assets->innerList = IDataCell::DeserializeList<InteractItem>(text, &report);
    if (!report.error.empty()) {
        engine::Log::Error("LMAssets: " + name + " holds no item list: " + report.error);
        return nullptr;
    }
    // Number the records by their place in the file: skipped ones (in
    // ascending order in the report) leave their numbers unused.
    size_t fileIndex = 0;
    auto skipped = report.skipped.begin();
    for (const auto& record : assets->innerList) {
        while (skipped != report.skipped.end() && skipped->index == fileIndex) {
            ++fileIndex;
            ++skipped;
        }
        if (record) record->fileIndex = static_cast<int32_t>(fileIndex);
        ++fileIndex;
    }
    return assets;
}

}  // namespace pellum::levelmaker
