/*
 * Fades the loading text back and forth with an endless tween that starts on show and is killed on
 * hide.
 */
#include "ui/UI_Loading.h"

#include "engine/tween/Tweens.h"

namespace orvane::indiegame {

void UI_Loading::OnShow() {
    UIBase::OnShow();
    // A repeated show without a hide would otherwise leave two tweens driving the same alpha.
    curTween.Kill();
    if (!textLabel) return;
    engine::Ref<engine::Label> l = textLabel;
    l->SetAlpha(1.f);  // the screen is reused: each show breathes from full
    curTween = engine::Tweens::To<float>([l] { return l ? l->Alpha() : 0.f; }, [l](float a) { if (l) l->SetAlpha(a); },
                                         0.2f, 0.8f)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetTarget(textLabel.Get());
}

void UI_Loading::OnHide() {
    UIBase::OnHide();
    curTween.Kill();
}

}  // namespace orvane::indiegame
