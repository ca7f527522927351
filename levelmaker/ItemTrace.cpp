/*
 * Builds the short text tags of level items and sends them out as trace events. Both trace calls
 * go through one local helper, so the two kinds share the same detail format.
 */
#include "levelmaker/ItemTrace.h"

#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/EventTrace.h"

namespace pellum::levelmaker {

namespace {

void Emit(std::string_view kind, const ScenceInteractItem& item, std::string_view what) {
    std::string detail = ItemTag(item);
    detail += ' ';
    detail += what;
    engine::EventTrace::Emit(kind, detail);
}

}  // namespace

std::string ItemTag(const ScenceInteractItem& item) {
    const auto& data = item.InnerData();
    std::string tag(data ? EnumToName(data->type) : std::string_view("None"));
    tag += '#';
    // Index 0 is a valid position and prints as "#0"; a negative index or a null record prints as
    // "#?".
    tag += data && data->fileIndex >= 0 ? std::to_string(data->fileIndex) : std::string("?");
    return tag;
}

void TraceItem(const ScenceInteractItem& item, std::string_view what) { Emit("item", item, what); }

void TraceEnemy(const ScenceInteractItem& item, std::string_view state) { Emit("enemy", item, state); }

}  // namespace pellum::levelmaker
