/*
 * Fades a texture between alpha 0 and 1 and hides the screen when the tween completes. Both OnShow
 * and OnHide kill the current tween, so a new show or an early hide replaces or stops the fade in
 * progress.
 */
#include "ui/UI_BlackScreen.h"

#include "game/GameSetting.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace orvane::indiegame {

void UI_BlackScreen::OnShow() {
    UIBase::OnShow();
    curTween.Kill();
    const bool* fromBlack = std::any_cast<bool>(&_parameterExtend);
    if (!fromBlack) {
        engine::Log::Error("UI_BlackScreen: shown without the fade direction (bool)");
        return;
    }
    if (!bg) return;
    engine::Ref<engine::TextureWidget> w = bg;
    // The start alpha is set at once; otherwise the old alpha would stay visible during the 0.25 s
    // delay of a fade from black.
    bg->SetAlpha(*fromBlack ? 1.f : 0.f);
    engine::Ref<UI_BlackScreen> self(this);
    curTween = engine::Tweens::To<float>([w] { return w ? w->Alpha() : 0.f; }, [w](float a) { if (w) w->SetAlpha(a); },
                                         *fromBlack ? 0.f : 1.f, GameSetting::Instance().blackScreenTime)
                   .SetEase(engine::Ease::Linear)
                   .SetDelay(*fromBlack ? kFromBlackDelay : 0.f)
                   .SetUpdate(true)
                   .SetTarget(bg.Get())
                   .OnComplete([self] {
                       if (UI_BlackScreen* me = self.Get()) me->Hide();
                   });
}

void UI_BlackScreen::OnHide() {
    UIBase::OnHide();
    curTween.Kill();
}

}  // namespace orvane::indiegame
