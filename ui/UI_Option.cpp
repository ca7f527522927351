#include "ui/UI_Option.h"

#include "ui/UIManager.h"
#include "ui/UiLinks.h"

#include "game/SaveDataHelper.h"

namespace orvane::indiegame {

void UI_Option::SetPauseMenuActive(bool active) {
    UIManager* ui = UIManager::Existing();
    if (UIBase* pause = ui ? ui->GetUI("UI_PauseMenu") : nullptr) pause->Owner()->SetActive(active);
}

void UI_Option::OnShow() {
    UIBase::OnShow();
    if (musicToggle) musicToggle->SetActive(!SaveDataHelper::GetBool("MusicOff", false));
    if (soundToggle) soundToggle->SetActive(!SaveDataHelper::GetBool("SoundOff", false));
    SetPauseMenuActive(false);
}

void UI_Option::OnHide() {
    UIBase::OnHide();
    SetPauseMenuActive(true);
}

void UI_Option::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name == "BackBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Option", true);
        });
    } else if (name == "MusicBtn") {
        const bool off = !SaveDataHelper::GetBool("MusicOff", false);
        SaveDataHelper::SetBool("MusicOff", off);
        if (musicToggle) musicToggle->SetActive(!off);
        UiAudio::PauseBackground(off);
    } else if (name == "SoundBtn") {
        const bool off = !SaveDataHelper::GetBool("SoundOff", false);
        SaveDataHelper::SetBool("SoundOff", off);
        if (soundToggle) soundToggle->SetActive(!off);
    }
}

}  // namespace orvane::indiegame
