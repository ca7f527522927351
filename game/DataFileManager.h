#pragma once
// Access to record lists in JSON text form for the authoring tools, through
// hooks the host tool supplies; the game supplies none. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/IDataCell.h"
#include "game/InteractItem.h"

namespace pellum::levelmaker {

class DataFileManager {
public:
    static DataFileManager& Instance();

    // Name -> file text, or nothing.
    std::function<std::optional<std::string>(const std::string& name)> LoadFileFunc;
    // Name, text.
    std::function<void(const std::string& name, const std::string& text)> SaveFileFunc;

    std::map<std::string, std::vector<std::shared_ptr<IDataCell>>> dataCache;
    std::map<std::string, std::vector<std::shared_ptr<InteractItem>>> iiDataCache;

    // The cached records taken as T (records of another class are left out);
    // on a miss, reads the text through LoadFileFunc and caches it; nothing
    // without the hook or when the hook has no text for the name.
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> GetData(const std::string& name) {
        auto it = dataCache.find(name);
        if (it == dataCache.end()) {
            if (!LoadFileFunc) return std::nullopt;
            std::optional<std::string> text = LoadFileFunc(name);
            if (!text) return std::nullopt;
            std::vector<std::shared_ptr<IDataCell>> cells;
            for (auto& r : IDataCell::DeserializeList<T>(*text)) cells.push_back(std::move(r));
            it = dataCache.emplace(name, std::move(cells)).first;
        }
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : it->second)
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
        return out;
    }

    // Parses `data` into the item cache when the name is not cached and a
    // load hook is set; answers the cached list, or nothing.
    std::optional<std::vector<std::shared_ptr<InteractItem>>> GetIIData(const std::string& name, const std::string& data);

    template <class T>
    void SetData(const std::string& name, const std::vector<std::shared_ptr<T>>& list) {
        if (SaveFileFunc) SaveFileFunc(name, IDataCell::SerializeList(list));
    }

    bool IsDataExist(const std::string& name) const;
    // Empties dataCache only.
    void ClearCache() { dataCache.clear(); }
};

}  // namespace pellum::levelmaker
