#pragma once
// Reader of the localisation files: one root element of any name whose
// direct children named "text" are entries, <text id="KEY">VALUE</text>.
// VALUE is all character content of the element, nested elements' text
// included, white space exactly as written. Other elements are ignored.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct XmlTextTable {
    // Entries in document order; keys are unique.
    std::vector<std::pair<std::string, std::string>> entries;
    // Empty when the whole file was read. Otherwise why reading stopped: a
    // parse error (no entries), or a duplicate key or a "text" element
    // without "id" (the entries before that element are kept).
    std::string error;
};

XmlTextTable ReadXmlTextTable(std::string_view xml);

}  // namespace engine
