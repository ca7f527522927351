#pragma once
// Trace events of level items, for walkthroughs and tests that watch a
// level play (engine::EventTrace; the vocabulary is listed in the README):
//   kind "item",  detail "TYPE#INDEX WHAT"   e.g. "EndPoint#1 reached"
//   kind "enemy", detail "TYPE#INDEX STATE"  e.g. "Enemy#3 FollowTarget"
// TYPE is the item type's member name, INDEX the record's 0-based position
// in the level file (a record the reader skipped keeps its number, so the
// numbers match the file whatever else is in it); "?" for an item whose
// record was not read from a file. Main thread only.
#include <string>
#include <string_view>

namespace pellum::levelmaker {

class ScenceInteractItem;

// "TYPE#INDEX".
std::string ItemTag(const ScenceInteractItem& item);
// Emits ("item", "TYPE#INDEX WHAT").
void TraceItem(const ScenceInteractItem& item, std::string_view what);
// Emits ("enemy", "TYPE#INDEX STATE").
void TraceEnemy(const ScenceInteractItem& item, std::string_view state);

}  // namespace pellum::levelmaker
