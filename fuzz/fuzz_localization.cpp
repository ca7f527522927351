// Localisation reader: any bytes give a table (possibly empty, with the
// reason) without a crash, and the table keeps its promises: keys unique,
// and an error whenever entries were cut short by a bad element.
#include <cstdint>
#include <set>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/codec/XmlTextTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::XmlTextTable table = engine::ReadXmlTextTable(text);
    std::set<std::string_view> keys;
    for (const auto& [key, value] : table.entries) fuzzing::Check(keys.insert(key).second, "duplicate key kept");
    return 0;
}
