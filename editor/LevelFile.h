#pragma once
// Reading and writing a level's item list file for the editor.
//
// Save writes the list in the canonical writer's form (what `leveltool fmt`
// prints, with a final newline) atomically: the text goes to "<file>.tmp",
// is flushed, the previous file is kept as "<file>.bak", and the new one is
// renamed into place, so a crash leaves either the old or the new list,
// never a torn one. Failures are logged and answered false; the previous
// file stays as it was.
#include <memory>
#include <string>
#include <vector>

namespace pellum::levelmaker {

class InteractItem;

class LevelFile {
public:
    // <content>/Resources/<level>.json (no check that it exists).
    static std::string PathOf(const std::string& level);
    static std::string Text(const std::vector<std::shared_ptr<InteractItem>>& list);
    static bool Save(const std::string& path, const std::vector<std::shared_ptr<InteractItem>>& list);
    // The records of the file; unreadable records are logged and skipped.
    // False (logged) when the file cannot be read or is not a list.
    static bool Load(const std::string& path, std::vector<std::shared_ptr<InteractItem>>& out);
};

}  // namespace pellum::levelmaker
