/*
 * Fades a panel through a Ref that both tween callbacks hold, so a panel destroyed midway reads as
 * alpha 0 and takes no more writes.
 */
#include "ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/widgets/Widget.h"

namespace orvane::indiegame {

engine::Tween FadePanel(engine::Panel* panel, float to, float seconds) {
    engine::Ref<engine::Panel> p(panel);
    return engine::Tweens::To<float>([p] { return p ? p->Alpha() : 0.f; }, [p](float a) { if (p) p->SetAlpha(a); },
                                     to, seconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(panel);
}

}  // namespace orvane::indiegame
