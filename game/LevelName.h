#pragma once
// A level's name ("Level-{chapter}-{level}", both counted from 1) read once
// into its numbers, and every rule the game keys on a level's chapter or
// number. The numbers are read as LevelManager always has: every "Level-"
// is taken out, the rest split at "-", the first two pieces read as
// integers (Utility::StringToInt32); a piece that is missing or not a
// number is empty. Names of other forms ("Test-Level-Sight") have no
// chapter, so no chapter rule applies to them.
#include <optional>
#include <string>
#include <string_view>

namespace orvane::indiegame {

class LevelName {
public:
    explicit LevelName(std::string_view name);
    // RuntimeGlobalValue::CurrentLevelName.
    static LevelName Current();
    // "Level-{chapter}-{level}".
    static std::string Make(int chapter, int level);

    const std::string& Text() const { return text_; }
    // Whether the name can name a level at all: its story assets, chapter
    // card flag and save table are named by replacing its "Level", so a
    // name without one ("Boot") is no level. Chapter levels and test levels
    // of their own name ("Test-Level-Sight") both are.
    bool NamesALevel() const { return text_.find("Level") != std::string::npos; }
    std::optional<int> Chapter() const { return chapter_; }
    std::optional<int> Level() const { return level_; }
    bool InChapter(int chapter) const { return chapter_ == chapter; }
    bool Is(int chapter, int level) const { return chapter_ == chapter && level_ == level; }

    // The rules of the chapters.
    // Chapter 1 leaves the first fog footprints, chapter 2 and levels of no
    // chapter the second kind; chapters 3 to 6 leave none.
    bool HasFirstFogSteps() const { return InChapter(1); }
    bool HasNoFogSteps() const { return chapter_ && *chapter_ >= 3 && *chapter_ <= 6; }
    // Chapter 4 after its first level: the ground shadow under each
    // character and the main light's full shadows.
    bool HasGroundShadows() const { return InChapter(4) && level_ != 1; }
    // Chapter 2: the camera's screen effect; chapter 5: its line drawing.
    bool HasCameraScreenEffect() const { return InChapter(2); }
    bool HasCameraLineDrawing() const { return InChapter(5); }
    // Level 5-6: dying is the scripted way on to the next level.
    bool HasScriptedDeath() const { return Is(5, 6); }
    // Chapter 6: walking hurts, and the ending music plays once.
    bool IsFinalChapter() const { return InChapter(6); }
    // The looped music of the level's chapter ("zuriro_chapter3"); none for
    // the final chapter (its piece plays once) and for levels of no chapter.
    std::optional<std::string> ChapterMusic() const;

private:
    std::string text_;
    std::optional<int> chapter_, level_;
};

}  // namespace orvane::indiegame
