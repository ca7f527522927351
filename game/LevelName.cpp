/*
 * Splits a level name into its chapter and level numbers when the object is built, and builds
 * names from numbers. The original text is kept beside the numbers, which stay empty when the name
 * does not supply them.
 */
#include "game/LevelName.h"

#include "game/RuntimeGlobalValue.h"
#include "game/Utility.h"

#include <vector>

namespace orvane::indiegame {

namespace {

std::optional<int> Piece(const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size() || parts[index].empty()) return std::nullopt;
    return pellum::levelmaker::Utility::StringToInt32(parts[index], 0);
}

}  // namespace

LevelName::LevelName(std::string_view name) : text_(name) {
    std::string rest = text_;
    // "Level-3-4" becomes "3-4" and yields 3 and 4. "Test-Level-Sight" becomes "Test-Sight", whose
    // pieces are not numbers.
    for (size_t at; (at = rest.find("Level-")) != std::string::npos;) rest.erase(at, 6);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        // Pieces after the second are split off but not used, so "Level-3-4-x" reads like
        // "Level-3-4". An empty rest still gives one empty piece.
        size_t dash = rest.find('-', start);
        parts.push_back(rest.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    chapter_ = Piece(parts, 0);
    level_ = Piece(parts, 1);
}

std::optional<std::string> LevelName::ChapterMusic() const {
    if (!chapter_ || IsFinalChapter()) return std::nullopt;
    return "zuriro_chapter" + std::to_string(*chapter_);
}

LevelName LevelName::Current() { return LevelName(RuntimeGlobalValue::CurrentLevelName); }

std::string LevelName::Make(int chapter, int level) {
    return "Level-" + std::to_string(chapter) + "-" + std::to_string(level);
}

}  // namespace orvane::indiegame
