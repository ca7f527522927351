#pragma once
// The stored container of one level's item records, named exactly like the
// level. Stored as the JSON array text form of the records: the resource
// ItemFolder() + name, a .json file of the resource store.
#include <memory>
#include <string>
#include <vector>

#include "game/InteractItem.h"

namespace pellum::levelmaker {

class LMAssets {
public:
    std::vector<std::shared_ptr<InteractItem>> innerList;

    // Containers are found by bare name.
    static std::string ItemFolder() { return ""; }

    // The container `name`, or nothing when there is none, the name leaves
    // the content folder, or its text is not a JSON array (the last two
    // logged).
    // Records that cannot be read are logged with their index and skipped;
    // every record read keeps its place in the file as fileIndex.
    static std::shared_ptr<LMAssets> LoadFile(const std::string& name);

    // Larger position z first; equal z compare equal.
    struct ZOrderComparer {
        static int Compare(const InteractItem& a, const InteractItem& b) {
            return a.position.z > b.position.z ? -1 : (a.position.z < b.position.z ? 1 : 0);
        }
        bool operator()(const std::shared_ptr<InteractItem>& a, const std::shared_ptr<InteractItem>& b) const {
            return Compare(*a, *b) < 0;
        }
    };
};

}  // namespace pellum::levelmaker
