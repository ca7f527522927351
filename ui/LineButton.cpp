#include "ui/LineButton.h"

#include "engine/tween/Tweens.h"

#include <memory>

namespace orvane::indiegame {

void LineButton::SetLine(float fill, float alpha) {
    if (engine::Sprite* s = lineSprite.Get()) {
        s->SetFillAmount(fill);
        s->SetAlpha(alpha);
    }
}

void LineButton::OnEnable() {
    SetLine(showLineAtStart ? 1.f : 0.f, 1.f);
    inWorking = false;
}

void LineButton::OnDestroy() {
    // A button destroyed mid-animation must not lock every other line button.
    if (animating_) inWorking = false;
}

void LineButton::ClickButton(std::function<void()> callBack) {
    if (showLineAtStart) {
        if (callBack) callBack();
        return;
    }
    if (inWorking) return;
    inWorking = true;
    animating_ = true;
    engine::Ref<LineButton> self(this);
    engine::Ref<engine::Sprite> line = lineSprite;
    auto fill = [line] { return line ? line->FillAmount() : 0.f; };
    auto setFill = [line](float v) { if (line) line->SetFillAmount(v); };
    auto alpha = [line] { return line ? line->Alpha() : 0.f; };
    auto setAlpha = [line](float v) { if (line) line->SetAlpha(v); };

    auto finish = [self, callBack = std::move(callBack)] {
        // A button whose screen was closed meanwhile (a level change in the
        // same frame, Escape on the pause menu) no longer acts: its action
        // would open a screen over a state that has moved on.
        LineButton* live = self.Get();
        if (live && (live->IsDestroying() || !live->Owner()->ActiveInHierarchy())) live = nullptr;
        if (callBack && live) callBack();
        if (LineButton* me = self.Get()) {
            me->SetLine(0.f, 1.f);
            me->animating_ = false;
        }
        inWorking = false;
    };
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(engine::Tweens::To<float>(fill, setFill, 1.f, kFillSeconds).SetEase(engine::Ease::Linear));
    seq.Append(engine::Tweens::To<float>(alpha, setAlpha, 0.f, kFadeSeconds).SetEase(engine::Ease::Linear));
    seq.SetUpdate(true).SetTarget(this).OnComplete(finish);
}

}  // namespace orvane::indiegame
