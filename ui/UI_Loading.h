#pragma once
// UI_Loading: shown while a level scene loads; its text breathes (alpha
// to 0.2 and back every 0.8 s, game time) until the screen is hidden.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Label.h"

namespace orvane::indiegame {

class UI_Loading : public UIBase {
public:
    engine::Ref<engine::Label> textLabel;
    engine::Tween curTween;

    void OnShow() override;
    void OnHide() override;
};

}  // namespace orvane::indiegame
