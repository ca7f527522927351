#pragma once
// EnemyColorCtr: an enemy's colour level, kept in the save store in the
// table of the current level (SaveDataHelper::GetTable(current level name))
// under "ECL_" + the enemy's id, stored as an integer. Levels 1 to 4 show
// as GameSetting::enemyColor1 .. enemyColor4 on the body ("Xiaoguai_jichu");
// level 5 means the enemy has eaten four times and is gone from that level.
// With the colour-blind aid, levels 1 to 4 also show as pips over a
// visible enemy's head (EnemyLevelPips.h).
//
// Traces ("item", "TYPE#INDEX colour N") when colour N is shown and
// ("item", "TYPE#INDEX gone") when the enemy leaves the level.
//
// A stored value that is not a whole number (a damaged save) is logged with
// the enemy and the key; the enemy keeps the colour it has and stays.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>

namespace engine {
class JsonValue;
class Material;
}

namespace pellum::levelmaker {

class EnemyColorCtr : public engine::Component {
public:
    static constexpr int kGoneLevel = 5;
    static constexpr const char* kKeyPrefix = "ECL_";

    // Level 1 without a stored value; above 4 the object is deactivated and
    // the answer is false; otherwise SetColor(level) and true.
    bool InitColor(const std::string& id);
    // Levels 1..4 set "_Color" of the body's own material; other levels
    // leave the colour. A missing body is logged.
    void SetColor(int level);
    // Stored value + 1, clamped to 1..5; 2 when nothing is stored. The colour
    // shown changes on the next Begin.
    void ColorLevelUp(const std::string& id);

    // The stored level: nullopt when absent; a damaged value is logged and
    // also answers nullopt through `damaged`.
    std::optional<int> StoredLevel(const std::string& id, bool* damaged = nullptr) const;
    // A whole number from a stored value (number, or text such as "3" or
    // "3.0"); nullopt otherwise.
    static std::optional<int> ParseLevel(const engine::JsonValue& value);

    // "ECL_" + id.
    static std::string Key(const std::string& id) { return kKeyPrefix + id; }
    // The body's material (the renderer's own copy), or nullptr.
    std::shared_ptr<engine::Material> BodyMaterial() const;
};

}  // namespace pellum::levelmaker
