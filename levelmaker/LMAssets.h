#pragma once
// The stored container of one level's item records, named exactly like the
// level. Stored as the JSON array text form of the records under
// "<content>/Resources/<ItemFolder><name>.json".
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelmaker/InteractItem.h"

namespace pellum::levelmaker {

class LMAssets {
public:
    std::vector<std::shared_ptr<InteractItem>> innerList;

    // Containers are found by bare name.
    static std::string ItemFolder() { return ""; }

    // The container `name`, or nothing when there is none, the name is not
    // a plain resource name, or its text is not a JSON array (logged).
    // Records that cannot be read are logged with their index and skipped.
    static std::shared_ptr<LMAssets> LoadFile(const std::string& name);

    // Where containers are read from. Defaults to $QR_CONTENT, else
    // "content" beside the working folder.
    static void SetContentRoot(std::filesystem::path root);
    static std::filesystem::path ContentRoot();
    // Replaces the file reading (resource path without extension -> text).
    // An empty function restores reading from the content root.
    using TextSource = std::function<std::optional<std::string>(const std::string& resourcePath)>;
    static void SetTextSource(TextSource source);

    // A name made of letters, digits, "_", "-", "." and "/" separators,
    // with no empty, "." or ".." part.
    static bool IsSafeResourceName(const std::string& name);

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
