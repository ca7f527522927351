/*
 * Freezes the game behind a blurred view for the pause menu, and blurs it without stopping time
 * for the defeat screen. Both hide the play controls by sending HideMainUI with true in OnShow,
 * and give them back with false in OnHide. The pause menu's holding_ flag records that time and
 * sound still have to be given back, whichever way the menu ends.
 */
#include "ui/UI_PauseMenu.h"

#include "ui/UIManager.h"
#include "game/FlowPort.h"
#include "ui/UiLinks.h"

#include "framework/UIEventType.h"

#include "engine/core/Time.h"

namespace orvane::indiegame {

using pellum::common::UIEventType;

void UI_PauseMenu::OnShow() {
    UIBase::OnShow();
    holding_ = true;
    engine::Time::SetTimeScale(0.f);
    UiAudio::SetScale(0.f, true);
    // Ends a fade left from an earlier show, so two don't drive the blur at once.
    blurTween_.Kill();
    blurTween_ = UiBlur::FadeIn(kBlurSize, kBlurSeconds);
    Notify(UIEventType::HideMainUI, std::any(true));
}

void UI_PauseMenu::OnHide() {
    UIBase::OnHide();
    // Clears holding_ as well, so OnDestroy doesn't restore a second time after a normal close,
    // when something else may already have set the time scale.
    Restore();
    Notify(UIEventType::HideMainUI, std::any(false));
}

void UI_PauseMenu::OnDestroy() {
    // Covered by the options the menu is inactive without being hidden; a
    // level left from there unloads it without OnHide, and the next level
    // would load with its time stopped.
    if (holding_) Restore();
    UIBase::OnDestroy();
}

void UI_PauseMenu::Restore() {
    holding_ = false;
    engine::Time::SetTimeScale(1.f);
    UiAudio::SetScale(1.f, true);
    // The fade is stopped before the blur is switched off, so none is left running on a view that
    // should be sharp.
    blurTween_.Kill();
    UiBlur::Enable(false);
}

void UI_PauseMenu::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name == "ResumeBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_PauseMenu", true);
        });
    } else if (name == "RestartBtn") {
        ClickLine(clickedObj, [] { FlowPort::RestartLevel(); });
    } else if (name == "OptionBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Option");
        });
    } else if (name == "QuitBtn") {
        ClickLine(clickedObj, [] { FlowPort::BackToMenu(); });
    }
}

void UI_Lose::OnShow() {
    UIBase::OnShow();
    blurTween_.Kill();
    blurTween_ = UiBlur::FadeIn(UI_PauseMenu::kBlurSize, UI_PauseMenu::kBlurSeconds);
    Notify(UIEventType::HideMainUI, std::any(true));
}

void UI_Lose::OnHide() {
    UIBase::OnHide();
    // Leaving within the 1.5 s fade would otherwise let it run on after the screen is gone.
    blurTween_.Kill();
    UiBlur::Enable(false);
    Notify(UIEventType::HideMainUI, std::any(false));
}

void UI_Lose::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name == "RestartBtn")
        ClickLine(clickedObj, [] { FlowPort::RestartLevel(); });
    else if (name == "QuitBtn")
        ClickLine(clickedObj, [] { FlowPort::BackToMenu(); });
}

}  // namespace orvane::indiegame
