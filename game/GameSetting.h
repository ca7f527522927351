#pragma once
// The designers' tuning values, read from the text resource
// "Config/GameSetting": one JSON object in the engine's JSON form whose keys
// are the field names (numbers; colours as {"r","g","b","a"} 0-255). Keys
// present overwrite their field, absent keys leave it, unknown keys are
// ignored. Every field is 0 until Load runs. Main thread only.
#include <string>

#include "engine/math/Color.h"
#include "framework/Singleton.h"

namespace orvane::indiegame {

class GameSetting : public pellum::common::Singleton<GameSetting> {
public:
    static inline const std::string kResourcePath = "Config/GameSetting";

    float testParam = 0;
    float playerRunSpeed = 0;
    float playerWalkSpeed = 0;
    float playerTurnSpeed = 0;
    float playerTurn2Speed = 0;
    float playerHurtMoveSpeed = 0;
    float enemyRunSpeed = 0;
    float enemyWalkSpeed = 0;
    float enemyTurnSpeed = 0;
    float enemyEarRange = 0;
    float enemyEyeRange = 0;
    engine::Color32 enemyColor1{0, 0, 0, 0};
    engine::Color32 enemyColor2{0, 0, 0, 0};
    engine::Color32 enemyColor3{0, 0, 0, 0};
    engine::Color32 enemyColor4{0, 0, 0, 0};
    float enemyDieTime = 0;
    float cameraFOV1 = 0;  // the follow camera's orthographic size
    float cameraMoveSpeed = 0;
    float waterSoundRange = 0;
    float aoeEnemyRunSpeed = 0;
    float aoeEnemyWalkSpeed = 0;
    float aoeEnemyTurnSpeed = 0;
    float aoeEnemyEyeRange = 0;
    float aoeEnemyAttackBeforeTime = 0;
    float aoeEnemyAttackTime = 0;
    float aoeEnemyAttackAfterTime = 0;
    float aoeEnemyAttackDistance = 0;
    float aoeEnemyDamageRange = 0;
    float aoeEnemyAttackEffectTime = 0;
    float aoeEnemyEarRange = 0;
    float slatesBaseTime = 0;
    float colorBoxMergeDistance = 0;
    float colorBoxMergeSpeed = 0;
    float colorBoxMoveSpeed = 0;
    float colorBoxHide_R = 0;
    float colorBoxHide_G = 0;
    float colorBoxHide_B = 0;
    float invisibleEnemyFadeTime = 0;
    float eyeAnimTime = 0;
    float staffSpeed = 0;
    float blackScreenTime = 0;
    float drawLineInterval = 0;
    float drawLineRadius = 0;
    float seaUpdateInterval = 0;
    float floatAJumpInterval = 0;
    float floatAJumpTime = 0;

    // Overwrites the fields from the resource. A missing or damaged resource
    // is logged and leaves every field as it was. Fields the resource lacks
    // take their built-in values (BuiltInText), with one warning naming them.
    void Load();
    // The built-in values of every field: the shipped resource's text.
    static const std::string& BuiltInText();
    // Overwrites the fields from a JSON text; false (logged) when it is not
    // a JSON object. Read leniently: a byte that is not UTF-8 reads as
    // U+FFFD (warning), and a value holding a number beyond single
    // precision is logged as an error and leaves its field as it was.
    bool LoadFromText(const std::string& json);

    // Declares the fields with the type registry (once; Load does it too).
    static void RegisterType();
};

}  // namespace orvane::indiegame
