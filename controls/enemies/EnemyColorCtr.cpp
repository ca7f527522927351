/*
 * Reads, shows and raises the colour level an enemy keeps in the save table of the current level.
 * InitColor takes the stored value through StoredLevel and ParseLevel, then either switches the
 * object off or hands the level to SetColor, which tints the body material and sets the pips.
 * ColorLevelUp writes the store only, so the new colour shows when InitColor next runs.
 */
#include "controls/enemies/EnemyColorCtr.h"

#include "controls/enemies/EnemyLevelPips.h"
#include "controls/enemies/Enemy_Invisible_Control.h"

#include "controls/enemies/EnemyLog.h"

#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"

#include "framework/Helper.h"
#include "game/GameSetting.h"
#include "levelmaker/LightTools.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"

#include "engine/codec/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::RuntimeGlobalValue;
using orvane::indiegame::SaveDataHelper;

namespace {

void Trace(const engine::Component* c, const std::string& what) {
    if (auto* item = c->Owner()->GetComponent<ScenceInteractItem>()) TraceItem(*item, what);
}

// Looked up afresh on each call because the table follows CurrentLevelName. Callers test for null
// and then treat the level as not stored, or skip the write.
orvane::indiegame::SaveTable* LevelTable() { return SaveDataHelper::GetTable(RuntimeGlobalValue::CurrentLevelName); }

}  // namespace

// Text must be a number to its end, apart from trailing spaces or tabs: "3.0" and "3 " give 3,
// while "3x" and "2.5" give nullopt.
std::optional<int> EnemyColorCtr::ParseLevel(const engine::JsonValue& value) {
    double d = 0;
    if (value.IsNumber()) {
        d = value.AsNumber();
    } else if (value.IsString()) {
        const std::string& s = value.AsString();
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (!end || *end != '\0') return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The 1e6 bound keeps the cast below within the range of int, since converting a larger double
    // would be undefined.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e6) return std::nullopt;
    return static_cast<int>(d);
}

std::optional<int> EnemyColorCtr::StoredLevel(const std::string& id, bool* damaged) const {
    // Cleared first, so that a missing table or key leaves it false and the caller can tell
    // "nothing stored" from "unreadable"; both answer nullopt.
    if (damaged) *damaged = false;
    orvane::indiegame::SaveTable* table = LevelTable();
    if (!table) return std::nullopt;
    const engine::JsonValue* v = table->Find(Key(id));
    if (!v) return std::nullopt;
    std::optional<int> level = ParseLevel(*v);
    if (!level) {
        if (damaged) *damaged = true;
        enemies::LogBadField(this, Key(id), "the stored colour level \"" + engine::WriteJson(*v) + "\" is not a whole number");
    }
    return level;
}

bool EnemyColorCtr::InitColor(const std::string& id) {
    bool damaged = false;
    const std::optional<int> stored = StoredLevel(id, &damaged);
    if (damaged) return true;  // keeps the colour it has, and stays
    // Levels below 1 are not rejected here: a stored 0 reaches SetColor, which leaves the tint
    // alone, and the enemy stays.
    const int level = stored.value_or(1);
    if (level > 4) {
        Trace(this, "gone");
        Owner()->SetActive(false);
        return false;
    }
    SetColor(level);
    return true;
}

std::shared_ptr<engine::Material> EnemyColorCtr::BodyMaterial() const {
    engine::Transform* body = pellum::common::Helper::FindChildByName(GetTransform(), "Xiaoguai_jichu");
    if (!body) return nullptr;
    auto* r = body->Owner()->GetComponent<engine::Renderer>();
    return r ? r->GetMaterial() : nullptr;
}

void EnemyColorCtr::SetColor(int level) {
    std::shared_ptr<engine::Material> mat = BodyMaterial();
    if (!mat) {
        enemies::LogBadField(this, "Xiaoguai_jichu", "the template has no body renderer to colour");
        return;
    }
    const GameSetting& s = GameSetting::Instance();
    const engine::Color32* colours[] = {&s.enemyColor1, &s.enemyColor2, &s.enemyColor3, &s.enemyColor4};
    // Level 1 maps to colours[0] and level 4 to colours[3]; the test also guards the array index.
    // The light switch at the end runs for other levels too.
    if (level >= 1 && level <= 4) {
        mat->SetColor("_Color", colours[level - 1]->ToColor());
        Trace(this, "colour " + std::to_string(level));
        // The colour-blind aid counts the level in pips too; an invisible
        // enemy must stay unseen.
        if (!Owner()->GetComponent<Enemy_Invisible_Control>()) EnemyLevelPips::On(Owner())->SetLevel(level);
    }
    orvane::indiegame::LightTools::SwitchLightEffect(mat.get());
}

void EnemyColorCtr::ColorLevelUp(const std::string& id) {
    bool damaged = false;
    const std::optional<int> stored = StoredLevel(id, &damaged);
    if (damaged) return;  // logged; a damaged value is left for the player's save to keep
    // No stored value counts as level 1, hence 2. Otherwise 3 becomes 4, 4 becomes 5 (gone), 5
    // stays 5, and a stored -2 is lifted to 1.
    const int level = stored ? std::clamp(*stored + 1, 1, kGoneLevel) : 2;
    if (orvane::indiegame::SaveTable* table = LevelTable()) table->Set(Key(id), engine::JsonValue(level));
}

}  // namespace pellum::levelmaker
