/*
 * Runs the start menu: a touch panel that gives way to the menu panel, then buttons that start a
 * game or open another screen. Opening a screen hides the girl through the HideUIGirl event, which
 * comes back to this screen's own OnEvent; the options and UI_Restart send false when they close.
 * A new game starts at once or, if one is already under way, after UI_Restart calls NewGame with
 * the answer.
 */
#include "ui/UI_StartMenu.h"

#include "ui/UIManager.h"
#include "game/FlowPort.h"
#include "ui/UiLinks.h"
#include "ui/UiTweens.h"

#include "framework/UIEventType.h"
#include "game/LevelName.h"
#include "game/SaveDataHelper.h"
#include "platform/ISDK.h"

#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <functional>

namespace orvane::indiegame {

using pellum::common::UIEventType;

void UI_StartMenu::Init() {
    UIBase::Init();
    UIManager::Event.Subscribe(UIEventType::QualityChanged, {this, &UI_StartMenu::OnEvent});
    UIManager::Event.Subscribe(UIEventType::HideUIGirl, {this, &UI_StartMenu::OnEvent});
}

void UI_StartMenu::Dispose() {
    UIManager::Event.Unsubscribe(UIEventType::QualityChanged, {this, &UI_StartMenu::OnEvent});
    UIManager::Event.Unsubscribe(UIEventType::HideUIGirl, {this, &UI_StartMenu::OnEvent});
}

void UI_StartMenu::OnEvent(int eventType, const std::any& para) {
    if (eventType != UIEventType::HideUIGirl) return;
    bool v = PayloadBool(para, "UI_StartMenu HideUIGirl");
    if (girlObj) girlObj->SetActive(!v);
}

std::string UI_StartMenu::VersionText() {
    ISDK* sdk = ISDK::Instance();
    // Without an SDK the label reads just "v".
    return fmt::format("v{0}", sdk ? sdk->AppVersion() : std::string());
}

void UI_StartMenu::OnShow() {
    UIBase::OnShow();
    // With no game under way the first button is taken out, before the grid lays out the rest so
    // that it leaves no gap.
    if (!SaveDataHelper::GetBool("IsContinueGame", false) && !btnList.empty() && btnList.front())
        btnList.front()->SetActive(false);
    if (grid) grid->Reposition();
    if (versionLabel) versionLabel->SetText(VersionText());
    // Sets the starting point for the cross-over that TouchBtn begins: touch panel opaque, menu
    // transparent.
    if (touchPanel) touchPanel->SetAlpha(1.f);
    if (menuPanel) menuPanel->SetAlpha(0.f);
}

// Also serves as UI_Restart's answer callback, so false must leave the saved game untouched.
void UI_StartMenu::NewGame(bool goAhead) {
    if (!goAhead) return;
    SaveDataHelper::Clear();
    // Set after Clear, which would otherwise wipe it; this flag is what makes the next NewGameBtn
    // click ask first.
    SaveDataHelper::SetBool("IsContinueGame", true);
    FlowPort::StartLevel(LevelName::Make(1, 1));
}

void UI_StartMenu::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name == "TouchBtn") {
        // The copied ref lets the completion handler check the panel again when the first fade
        // ends. The menu appears only then, or at once if there is no touch panel.
        engine::Ref<engine::Panel> menu = menuPanel;
        if (touchPanel) {
            FadePanel(touchPanel.Get(), 0.f, kPanelFadeSeconds).OnComplete([menu] {
                if (menu) FadePanel(menu.Get(), 1.f, kPanelFadeSeconds);
            });
        } else if (menu) {
            FadePanel(menu.Get(), 1.f, kPanelFadeSeconds);
        }
    } else if (name == "NewGameBtn") {
        ClickLine(clickedObj, [] {
            if (!SaveDataHelper::GetBool("IsContinueGame", false)) {
                NewGame(true);
                return;
            }
            if (UIManager* ui = UIManager::Instance()) {
                ui->ShowUI("UI_Restart", std::any(std::function<void(bool)>(&UI_StartMenu::NewGame)));
                Notify(UIEventType::HideUIGirl, std::any(true));
            }
        });
    } else if (name == "ContinueBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_LevelMap");
            Notify(UIEventType::HideUIGirl, std::any(true));
        });
    } else if (name == "OptionBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Option");
            Notify(UIEventType::HideUIGirl, std::any(true));
        });
    } else if (name == "CreditsBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_About");
            Notify(UIEventType::HideUIGirl, std::any(true));
        });
    }
}

}  // namespace orvane::indiegame
