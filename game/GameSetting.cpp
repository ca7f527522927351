#include "game/GameSetting.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

namespace orvane::indiegame {

void GameSetting::RegisterType() {
    auto& reg = engine::TypeRegistry::Instance();
    if (reg.Find(typeid(GameSetting))) return;
    using G = GameSetting;
    reg.RegisterRecord<G>("orvane.indiegame.GameSetting")
        .Field("testParam", &G::testParam)
        .Field("playerRunSpeed", &G::playerRunSpeed)
        .Field("playerWalkSpeed", &G::playerWalkSpeed)
        .Field("playerTurnSpeed", &G::playerTurnSpeed)
        .Field("playerTurn2Speed", &G::playerTurn2Speed)
        .Field("playerHurtMoveSpeed", &G::playerHurtMoveSpeed)
        .Field("enemyRunSpeed", &G::enemyRunSpeed)
        .Field("enemyWalkSpeed", &G::enemyWalkSpeed)
        .Field("enemyTurnSpeed", &G::enemyTurnSpeed)
        .Field("enemyEarRange", &G::enemyEarRange)
        .Field("enemyEyeRange", &G::enemyEyeRange)
        .Field("enemyColor1", &G::enemyColor1)
        .Field("enemyColor2", &G::enemyColor2)
        .Field("enemyColor3", &G::enemyColor3)
        .Field("enemyColor4", &G::enemyColor4)
        .Field("enemyDieTime", &G::enemyDieTime)
        .Field("cameraFOV1", &G::cameraFOV1)
        .Field("cameraMoveSpeed", &G::cameraMoveSpeed)
        .Field("waterSoundRange", &G::waterSoundRange)
        .Field("aoeEnemyRunSpeed", &G::aoeEnemyRunSpeed)
        .Field("aoeEnemyWalkSpeed", &G::aoeEnemyWalkSpeed)
        .Field("aoeEnemyTurnSpeed", &G::aoeEnemyTurnSpeed)
        .Field("aoeEnemyEyeRange", &G::aoeEnemyEyeRange)
        .Field("aoeEnemyAttackBeforeTime", &G::aoeEnemyAttackBeforeTime)
        .Field("aoeEnemyAttackTime", &G::aoeEnemyAttackTime)
        .Field("aoeEnemyAttackAfterTime", &G::aoeEnemyAttackAfterTime)
        .Field("aoeEnemyAttackDistance", &G::aoeEnemyAttackDistance)
        .Field("aoeEnemyDamageRange", &G::aoeEnemyDamageRange)
        .Field("aoeEnemyAttackEffectTime", &G::aoeEnemyAttackEffectTime)
        .Field("aoeEnemyEarRange", &G::aoeEnemyEarRange)
        .Field("slatesBaseTime", &G::slatesBaseTime)
        .Field("colorBoxMergeDistance", &G::colorBoxMergeDistance)
        .Field("colorBoxMergeSpeed", &G::colorBoxMergeSpeed)
        .Field("colorBoxMoveSpeed", &G::colorBoxMoveSpeed)
        .Field("colorBoxHide_R", &G::colorBoxHide_R)
        .Field("colorBoxHide_G", &G::colorBoxHide_G)
        .Field("colorBoxHide_B", &G::colorBoxHide_B)
        .Field("invisibleEnemyFadeTime", &G::invisibleEnemyFadeTime)
        .Field("eyeAnimTime", &G::eyeAnimTime)
        .Field("staffSpeed", &G::staffSpeed)
        .Field("blackScreenTime", &G::blackScreenTime)
        .Field("drawLineInterval", &G::drawLineInterval)
        .Field("drawLineRadius", &G::drawLineRadius)
        .Field("seaUpdateInterval", &G::seaUpdateInterval)
        .Field("floatAJumpInterval", &G::floatAJumpInterval)
        .Field("floatAJumpTime", &G::floatAJumpTime);
}

void GameSetting::Load() {
    std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
    if (!text) {
        engine::Log::Error("GameSetting: the resource \"" + kResourcePath + "\" is missing; settings unchanged");
        return;
    }
    LoadFromText(*text);
}

namespace {
// True when a number in `v` does not fit a single-precision field.
bool HoldsOutOfRange(const engine::JsonValue& v) {
    if (v.IsNumber()) return !std::isfinite(static_cast<float>(v.AsNumber()));
    for (const engine::JsonValue& e : v.AsArray())
        if (HoldsOutOfRange(e)) return true;
    for (const auto& [key, member] : v.AsObject())
        if (HoldsOutOfRange(member)) return true;
    return false;
}
}  // namespace

bool GameSetting::LoadFromText(const std::string& json) {
    RegisterType();
    // Lenient: one damaged byte or number must not cost every setting.
    engine::JsonParseResult parsed = engine::ParseJson(json, {.lenient = true});
    if (!parsed || !parsed.value->IsObject()) {
        engine::Log::Error("GameSetting: \"" + kResourcePath + "\" is not a JSON object" +
                           (parsed ? std::string() : ": " + parsed.error) + "; settings unchanged");
        return false;
    }
    for (const std::string& repair : parsed.repairs)
        engine::Log::Warning("GameSetting: \"" + kResourcePath + "\" " + repair);
    engine::JsonObject& table = parsed.value->MutableObject();
    std::vector<std::string> outOfRange;
    for (const auto& [key, member] : table)
        if (HoldsOutOfRange(member)) outOfRange.push_back(key);
    for (const std::string& key : outOfRange) {
        engine::Log::Error("GameSetting: the value of \"" + key + "\" is out of range; the field keeps its value");
        table.Erase(key);
    }
    // Fields whose value has the wrong kind are logged by the registry and
    // keep their value.
    return engine::FromJsonOverwrite(*this, *parsed.value);
}

}  // namespace orvane::indiegame
