#pragma once
// Enemy_Invisible_Control (item type Enemy_Invisible, 25): a chasing enemy
// that is not seen. Its body material's "_Fresnel_Mul" is 1 when shown and
// 0 when hidden; its skinned mesh renderers are switched off while hidden.
// Begin hides it at once; the body switch shows and hides the level's
// invisible enemies with GameSetting::invisibleEnemyFadeTime.
#include "controls/enemies/Enemy_Control.h"

#include <string>

namespace pellum::levelmaker {

class Enemy_Invisible_Control : public Enemy_Control {
public:
    // simpleData3, from Begin.
    std::string Id;
    // The running fade (its own, apart from the movement tween curTween).
    engine::Tween fadeTween;

    void Begin(ScenceInteractItem* item) override;
    void End() override;

    // time 0: "_Fresnel_Mul" set at once and the renderers switched to b.
    // Otherwise a fade over `time` seconds: a showing fade switches the
    // renderers on when it starts, a hiding fade switches them off when it
    // completes. A new call replaces a running fade.
    void SetVisible(bool b, float time);
    // Every skinned mesh renderer under the enemy.
    void EnableMesh(bool b);
};

}  // namespace pellum::levelmaker
