/*
 * Rolls credits by moving a content transform with a speed-based tween, shared by the menu screen
 * and the ending screen. The ending chains its steps through completion callbacks: fade in, roll,
 * then a routine that waits for the music and fades out. That routine ends in Hide, and OnHide
 * reboots the game.
 */
#include "ui/UI_About.h"

#include "ui/UIManager.h"
#include "game/FlowPort.h"
#include "ui/UiLinks.h"
#include "ui/UiTweens.h"

#include "framework/UIEventType.h"
#include "game/GameSetting.h"

#include "engine/tween/Tweens.h"

namespace orvane::indiegame {

using pellum::common::UIEventType;

namespace {

// The third argument is a speed, not a duration: at a staffSpeed of 96, say, 9600 units take 100
// seconds.
engine::Tween Roll(engine::Transform* content, float toY) {
    return engine::Tweens::LocalMoveY(content, toY, GameSetting::Instance().staffSpeed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear);
}

}  // namespace

void UI_About::OnShow() {
    UIBase::OnShow();
    if (engine::Transform* c = content.Get()) {
        // A roll left over from an earlier show would keep moving the content after the reset.
        engine::Tweens::Kill(c);
        c->SetLocalPosition({0, 0, 0});
        Roll(c, kRollEndY);
    }
}

void UI_About::OnClickEventEntry(engine::SceneObject* clickedObj) {
    Hide();
    Notify(UIEventType::HideUIGirl, std::any(false));
}

void UI_About_End::OnShow() {
    UIBase::OnShow();
    if (panel) panel->SetAlpha(0.f);
    Notify(UIEventType::HideMainUI, std::any(true));
    if (!panel) return;
    // The callbacks run seconds later, so they check a reference that reads null once the screen
    // is destroyed.
    engine::Ref<UI_About_End> self(this);
    FadePanel(panel.Get(), 1.f, kFadeSeconds).OnComplete([self] {
        UI_About_End* me = self.Get();
        if (!me || !me->content) return;
        Roll(me->content.Get(), kRollEndY).SetDelay(kRollDelaySeconds).OnComplete([self] {
            if (UI_About_End* me2 = self.Get(); me2 && me2->IsActiveAndEnabled()) me2->StartRoutine(me2->MusicCheck(), "MusicCheck");
        });
    });
}

engine::Routine UI_About_End::MusicCheck() {
    co_await engine::WaitForSeconds(kMusicCheckDelaySeconds);
    co_await engine::WaitUntil([] { return !UiAudio::IsPlayBackground(); });
    if (panel) FadePanel(panel.Get(), 0.f, kFadeSeconds);
    // Waits as long as the fade lasts, so the panel is transparent before the screen hides.
    co_await engine::WaitForSeconds(kFadeSeconds);
    Hide();
}

void UI_About_End::OnHide() {
    UIBase::OnHide();
    FlowPort::Reboot();
}
}  // namespace orvane::indiegame
