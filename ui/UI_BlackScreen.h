#pragma once
// UI_BlackScreen: the full-screen black fade. Parameter `fromBlack` (bool):
// true starts black and fades out after 0.25 s, false fades to black; both
// over GameSetting::blackScreenTime seconds of real time, after which the
// screen hides itself. Callers fade to black, wait blackScreenTime, do
// their work and show it again with true.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Sprite.h"

namespace orvane::indiegame {

class UI_BlackScreen : public UIBase {
public:
    static constexpr float kFromBlackDelay = 0.25f;

    engine::Ref<engine::TextureWidget> bg;
    engine::Tween curTween;

    void OnShow() override;
    void OnHide() override;
};

}  // namespace orvane::indiegame
