/*
 * Fills the tuning values from JSON by way of the type registry, which binds key names to members.
 * Load fetches the resource text, applies the built-in values of the keys it lacks, then hands the
 * whole text to LoadFromText, which parses it again and overwrites the fields it names. Both
 * routes end in FromJsonOverwrite, so RegisterType is called ahead of each.
 */
#include "game/GameSetting.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

namespace orvane::indiegame {

// A new setting needs a member in the header, a Field line here and an entry in BuiltInText.
// Without the built-in entry, Load can't notice that the resource lacks the key.
void GameSetting::RegisterType() {
    auto& reg = engine::TypeRegistry::Instance();
    // Both load paths and the start-up code call this, so a type already registered has to leave
    // here.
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

// The text is built on the first call and shared by reference afterwards. Adjacent literals join
// into one, so each entry carries its own comma and the last has none. If this text failed to
// parse, Load would skip the filling in without a message.
const std::string& GameSetting::BuiltInText() {
    // The shipped tuning (content/Resources/Config/GameSetting.json); a
    // test keeps the two equal.
    static const std::string text = std::string("{") +
    R"QR("testParam":0,)QR"
    R"QR("playerRunSpeed":3.6,)QR"
    R"QR("playerWalkSpeed":1.6,)QR"
    R"QR("playerTurnSpeed":540,)QR"
    R"QR("playerTurn2Speed":180,)QR"
    R"QR("playerHurtMoveSpeed":1.2,)QR"
    R"QR("enemyRunSpeed":3.7,)QR"
    R"QR("enemyWalkSpeed":1.1,)QR"
    R"QR("enemyTurnSpeed":240,)QR"
    R"QR("enemyEarRange":4,)QR"
    R"QR("enemyEyeRange":6,)QR"
    R"QR("enemyColor1":{"r":170,"g":178,"b":218,"a":255},)QR"
    R"QR("enemyColor2":{"r":230,"g":196,"b":104,"a":255},)QR"
    R"QR("enemyColor3":{"r":234,"g":128,"b":60,"a":255},)QR"
    R"QR("enemyColor4":{"r":204,"g":44,"b":48,"a":255},)QR"
    R"QR("enemyDieTime":1.5,)QR"
    R"QR("cameraFOV1":6,)QR"
    R"QR("cameraMoveSpeed":8,)QR"
    R"QR("waterSoundRange":7,)QR"
    R"QR("aoeEnemyRunSpeed":3.6,)QR"
    R"QR("aoeEnemyWalkSpeed":1,)QR"
    R"QR("aoeEnemyTurnSpeed":200,)QR"
    R"QR("aoeEnemyEyeRange":5,)QR"
    R"QR("aoeEnemyAttackBeforeTime":0.6,)QR"
    R"QR("aoeEnemyAttackTime":0.4,)QR"
    R"QR("aoeEnemyAttackAfterTime":1,)QR"
    R"QR("aoeEnemyAttackDistance":1.8,)QR"
    R"QR("aoeEnemyDamageRange":2.5,)QR"
    R"QR("aoeEnemyAttackEffectTime":0.8,)QR"
    R"QR("aoeEnemyEarRange":4,)QR"
    R"QR("slatesBaseTime":0.5,)QR"
    R"QR("colorBoxMergeDistance":1.05,)QR"
    R"QR("colorBoxMergeSpeed":2,)QR"
    R"QR("colorBoxMoveSpeed":1.5,)QR"
    R"QR("colorBoxHide_R":200,)QR"
    R"QR("colorBoxHide_G":200,)QR"
    R"QR("colorBoxHide_B":200,)QR"
    R"QR("invisibleEnemyFadeTime":1,)QR"
    R"QR("eyeAnimTime":0.8,)QR"
    R"QR("staffSpeed":40,)QR"
    R"QR("blackScreenTime":0.6,)QR"
    R"QR("drawLineInterval":0.05,)QR"
    R"QR("drawLineRadius":0.08,)QR"
    R"QR("seaUpdateInterval":0.1,)QR"
    R"QR("floatAJumpInterval":0.4,)QR"
    R"QR("floatAJumpTime":0.8)QR" + "}";
    return text;
}

void GameSetting::Load() {
    std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
    if (!text) {
        engine::Log::Error("GameSetting: the resource \"" + kResourcePath + "\" is missing; settings unchanged");
        return;
    }
    // A field the resource lacks takes its built-in value: a speed left at
    // 0 would leave her standing.
    engine::JsonParseResult given = engine::ParseJson(*text, {.lenient = true});
    engine::JsonParseResult builtIn = engine::ParseJson(BuiltInText());
    // A resource that isn't a JSON object has no keys to compare, so the filling in is skipped and
    // LoadFromText below logs the reason.
    if (given && given.value->IsObject() && builtIn && builtIn.value->IsObject()) {
        engine::JsonObject missing;
        std::string names;
        for (const auto& [key, value] : builtIn.value->AsObject()) {
            // Only the presence of the key counts. If the resource holds just playerRunSpeed, that
            // key is skipped and the other 45 go into missing. A key with an unusable value still
            // counts as present and gets no built-in value.
            if (given.value->AsObject().Find(key)) continue;
            missing.Set(key, value);
            names += (names.empty() ? "" : ", ") + key;
        }
        if (!names.empty()) {
            engine::Log::Warning("GameSetting: \"" + kResourcePath + "\" lacks " + std::to_string(missing.Size()) +
                                 " fields (" + names + "); they take their built-in values");
            // LoadFromText registers too, but it runs only after the overwrite on the next line.
            RegisterType();
            // The table is moved away here, so the warning has to read its size first.
            engine::FromJsonOverwrite(*this, engine::JsonValue(std::move(missing)));
        }
    }
    // The keys filled in above are absent from this text, so this pass can't undo them.
    LoadFromText(*text);
}

namespace {
// True when a number in `v` does not fit a single-precision field.
bool HoldsOutOfRange(const engine::JsonValue& v) {
    // A double such as 1e39 becomes infinity when narrowed to float, while 3e38 stays finite.
    if (v.IsNumber()) return !std::isfinite(static_cast<float>(v.AsNumber()));
    // The kind isn't tested first: both loops rely on AsArray and AsObject giving nothing to walk
    // for a value of another kind, so a string or boolean ends at false. The recursion is what
    // reaches the channels of a colour.
    for (const engine::JsonValue& e : v.AsArray())
        if (HoldsOutOfRange(e)) return true;
    for (const auto& [key, member] : v.AsObject())
        if (HoldsOutOfRange(member)) return true;
    return false;
}
}  // namespace

// The result is that of the final overwrite; a key dropped for its range is logged and doesn't by
// itself make the answer false.
bool GameSetting::LoadFromText(const std::string& json) {
    RegisterType();
    // Lenient: one damaged byte or number must not cost every setting.
    engine::JsonParseResult parsed = engine::ParseJson(json, {.lenient = true});
    // A failed parse has a message to append, while text that parses to an array, say, has none.
    // Nothing has been written to the fields at this point.
    if (!parsed || !parsed.value->IsObject()) {
        engine::Log::Error("GameSetting: \"" + kResourcePath + "\" is not a JSON object" +
                           (parsed ? std::string() : ": " + parsed.error) + "; settings unchanged");
        return false;
    }
    for (const std::string& repair : parsed.repairs)
        engine::Log::Warning("GameSetting: \"" + kResourcePath + "\" " + repair);
    engine::JsonObject& table = parsed.value->MutableObject();
    // Keys are gathered first and erased afterwards, because erasing from the table while a loop
    // walks it could invalidate the iteration.
    std::vector<std::string> outOfRange;
    for (const auto& [key, member] : table)
        if (HoldsOutOfRange(member)) outOfRange.push_back(key);
    for (const std::string& key : outOfRange) {
        engine::Log::Error("GameSetting: the value of \"" + key + "\" is out of range; the field keeps its value");
        // The whole top-level key goes. If enemyColor1 has r 1e39 and g 10, the good g is dropped
        // as well, so the colour keeps its four former channels instead of becoming a mix.
        table.Erase(key);
    }
    // Fields whose value has the wrong kind are logged by the registry and
    // keep their value.
    return engine::FromJsonOverwrite(*this, *parsed.value);
}

}  // namespace orvane::indiegame
