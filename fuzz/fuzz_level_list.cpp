// Level-list reader: any bytes must give a list (possibly empty) without a
// crash; whatever the writer emits must read back record for record; and
// the canonical form settles after one rewrite. (Not after none: with at
// most 7 significant digits a value of 10^7 or more at a power of ten,
// "1E+28", reads back as the float just below it and is then written
// "9.999999E+27".)
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

using pellum::levelmaker::IDataCell;
using pellum::levelmaker::InteractItem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto list = IDataCell::DeserializeList<InteractItem>(text);
    for (const auto& item : list) {
        auto copy = item->Clone();
        (void)copy->Serialize();
    }
    std::string once = IDataCell::SerializeList(list);
    auto again = IDataCell::DeserializeList<InteractItem>(once);
    if (again.size() != list.size()) std::abort();
    std::string twice = IDataCell::SerializeList(again);
    auto third = IDataCell::DeserializeList<InteractItem>(twice);
    if (third.size() != list.size() || IDataCell::SerializeList(third) != twice) std::abort();
    return 0;
}
