/*
 * Item lists are parsed on a name's first request, then served from the cache whatever text later
 * calls pass.
 */
#include "game/DataFileManager.h"

namespace pellum::levelmaker {

DataFileManager& DataFileManager::Instance() {
    static DataFileManager instance;
    return instance;
}

std::optional<std::vector<std::shared_ptr<InteractItem>>> DataFileManager::GetIIData(const std::string& name,
                                                                                     const std::string& data) {
    auto it = iiDataCache.find(name);
    if (it == iiDataCache.end()) {
        if (!LoadFileFunc) return std::nullopt;
        it = iiDataCache.emplace(name, IDataCell::DeserializeList<InteractItem>(data)).first;
    }
    // Copies the vector but shares its items, so editing one changes the cached record.
    return it->second;
}

bool DataFileManager::IsDataExist(const std::string& name) const {
    // Asks the hook alone, so a cached name can still answer false.
    return LoadFileFunc && LoadFileFunc(name).has_value();
}

}  // namespace pellum::levelmaker
