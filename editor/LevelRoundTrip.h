#pragma once
// The editor's conversion of a whole item list: records laid out under a
// fresh LevelMaker (models from the built-in resources) and read back.
// Used by `leveltool roundtrip` and the editor's tests. Needs a running
// engine with the content source set and every component type registered
// (item templates carry components of many modules). Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace pellum::levelmaker {

class InteractItem;

// The list after one pass through a LevelMaker. The input records are
// copied first (Clone), never changed.
std::vector<std::shared_ptr<InteractItem>> RoundTripRecords(const std::vector<std::shared_ptr<InteractItem>>& records);

struct RoundTripResult {
    bool readable = false;   // the text read as a list (skipped records are reported in `problems`)
    std::string firstPass;   // canonical text after one pass
    std::string secondPass;  // canonical text after a pass over firstPass
    std::vector<std::string> problems;
    bool Stable() const { return readable && firstPass == secondPass; }
};

// Two passes over the list text `json` (canonical writer form between them).
RoundTripResult RoundTripText(const std::string& json);

}  // namespace pellum::levelmaker
