/*
 * Shows the player's options and applies each change as it is made. OnShow fills the widgets from
 * the stored values and puts the pause menu out of sight, and OnHide brings back whichever screen
 * lies behind. Most clicks go by object name to a PlayerOptions setter, after which ShowValues
 * reads everything again, so the widgets follow the stored state. The music and sound switches are
 * kept in the save data instead and update their own toggles.
 */
#include "ui/UI_Option.h"

#include "ui/PlayerOptions.h"
#include "ui/UIManager.h"
#include "ui/UI_Localization.h"
#include "ui/UiLinks.h"

#include "game/PlayerSettings.h"
#include "game/SaveDataHelper.h"

#include "framework/UIEventType.h"

#include <iterator>

namespace orvane::indiegame {

using pellum::common::UIEventType;

UI_Option::UI_Option() {
    // The notice must carry exactly an engine::Slider*; with another payload type the cast gives
    // null and the notice is ignored.
    OnNotice("OnSliderChange", [this](const std::any& a) {
        const auto* s = std::any_cast<engine::Slider*>(&a);
        if (s) OnSliderChange(*s);
    });
}

// Switches the object directly instead of hiding the screen, so the pause menu's OnHide doesn't
// run and game time stays stopped under the options. Does nothing when no pause menu is loaded, as
// when the options were opened from the start menu.
void UI_Option::SetPauseMenuActive(bool active) {
    UIManager* ui = UIManager::Existing();
    if (UIBase* pause = ui ? ui->GetUI("UI_PauseMenu") : nullptr) pause->Owner()->SetActive(active);
}

std::string UI_Option::NextLanguage(const std::string& code) {
    static const char* const order[] = {"Chs", "Cht", "En", "Jp"};
    // The modulo wraps the end round: "Jp" is at 3, and (3 + 1) % 4 = 0 gives "Chs". An unknown
    // code also gives "Chs".
    for (size_t i = 0; i < std::size(order); ++i)
        if (code == order[i]) return order[(i + 1) % std::size(order)];
    return order[0];
}

int UI_Option::NextFrameCap(int cap) {
    const auto& caps = PlayerSettings::kFrameCaps;
    for (size_t i = 0; i < std::size(caps); ++i)
        if (caps[i] == cap) return caps[(i + 1) % std::size(caps)];
    // A cap that isn't in the list starts the cycle again from its first entry.
    return caps[0];
}

void UI_Option::ShowValues() {
    const PlayerSettings& s = PlayerSettings::Current();
    // The saved flags mean "off" while the toggles mean "on", hence the negation. A key never
    // saved reads as false, so music and sound start switched on.
    if (musicToggle) musicToggle->SetActive(!SaveDataHelper::GetBool("MusicOff", false));
    if (soundToggle) soundToggle->SetActive(!SaveDataHelper::GetBool("SoundOff", false));
    if (musicVolume) musicVolume->Set(s.musicVolume, false);
    if (effectsVolume) effectsVolume->Set(s.effectsVolume, false);
    if (languageValue) {
        std::string code = UI_Localization::CurrentLanguageCode();
        // No language has been chosen yet, so the start-up language stands in. LanguageBtn does
        // the same, so the next language follows the one shown here.
        if (code.empty()) code = UI_Localization::kStartupLanguage;
        languageValue->SetText(UI_Localization::DisplayNameForCode(code) + " \u203a");
    }
    if (fullScreenToggle) fullScreenToggle->SetActive(s.fullScreen);
    if (vsyncToggle) vsyncToggle->SetActive(s.vsync);
    // A cap of 60 shows "60", while 0 shows the localised word for unlimited.
    if (frameCapValue)
        frameCapValue->SetText((s.frameCap > 0 ? std::to_string(s.frameCap) : UI_Localization::GetLocalText("#Unlimited")) +
                               " \u203a");
    if (subtitlesToggle) subtitlesToggle->SetActive(s.largeSubtitles);
    if (sightToggle) sightToggle->SetActive(s.showSight);
    if (gentleToggle) gentleToggle->SetActive(s.gentleCatch);
    if (motionToggle) motionToggle->SetActive(s.reducedMotion);
    if (colourToggle) colourToggle->SetActive(s.colourBlindAid);
}

void UI_Option::OnShow() {
    UIBase::OnShow();
    ShowValues();
    SetPauseMenuActive(false);
}

void UI_Option::OnHide() {
    UIBase::OnHide();
    UIManager* ui = UIManager::Existing();
    // A loaded pause menu means the options were opened from it. Otherwise false on HideUIGirl
    // shows the start menu's girl again, which was hidden when the options opened.
    if (ui && ui->GetUI("UI_PauseMenu")) SetPauseMenuActive(true);
    else Notify(UIEventType::HideUIGirl, std::any(false));  // back on the start menu
    // UI_Controls is opened from here, so it must not stay up once the options are gone.
    if (ui && ui->IsShowing("UI_Controls")) ui->CloseUI("UI_Controls", true);
}

void UI_Option::OnSliderChange(engine::Slider* slider) {
    if (!slider) return;
    // Sliders are told apart by identity, not by name; one that is neither of these two is
    // ignored.
    if (slider == musicVolume.Get()) PlayerOptions::SetMusicVolume(slider->Value());
    else if (slider == effectsVolume.Get()) PlayerOptions::SetEffectsVolume(slider->Value());
}

void UI_Option::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    PlayerSettings& s = PlayerSettings::Current();
    if (name == "BackBtn") {
        ClickLine(clickedObj, [] {
            if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Option", true);
        });
    } else if (name == "MusicBtn") {
        // The first click finds no saved key, so off becomes true: the flag is saved, the toggle
        // disappears and the background music pauses.
        const bool off = !SaveDataHelper::GetBool("MusicOff", false);
        SaveDataHelper::SetBool("MusicOff", off);
        if (musicToggle) musicToggle->SetActive(!off);
        UiAudio::PauseBackground(off);
    } else if (name == "SoundBtn") {
        const bool off = !SaveDataHelper::GetBool("SoundOff", false);
        SaveDataHelper::SetBool("SoundOff", off);
        if (soundToggle) soundToggle->SetActive(!off);
    } else if (name == "LanguageBtn") {
        std::string code = UI_Localization::CurrentLanguageCode();
        if (code.empty()) code = UI_Localization::kStartupLanguage;
        PlayerOptions::SetLanguage(NextLanguage(code));
        ShowValues();
    } else if (name == "FullScreenBtn") {
        PlayerOptions::SetFullScreen(!s.fullScreen);
        ShowValues();
    } else if (name == "VsyncBtn") {
        PlayerOptions::SetVsync(!s.vsync);
        ShowValues();
    } else if (name == "FrameCapBtn") {
        PlayerOptions::SetFrameCap(NextFrameCap(s.frameCap));
        ShowValues();
    } else if (name == "SubtitlesBtn") {
        PlayerOptions::SetLargeSubtitles(!s.largeSubtitles);
        ShowValues();
    } else if (name == "SightBtn") {
        PlayerOptions::SetShowSight(!s.showSight);
        ShowValues();
    } else if (name == "GentleBtn") {
        PlayerOptions::SetGentleCatch(!s.gentleCatch);
        ShowValues();
    } else if (name == "MotionBtn") {
        PlayerOptions::SetReducedMotion(!s.reducedMotion);
        ShowValues();
    } else if (name == "ColourBtn") {
        PlayerOptions::SetColourBlindAid(!s.colourBlindAid);
        ShowValues();
    } else if (name == "ControlsBtn") {
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_Controls");
    }
}

}  // namespace orvane::indiegame
