#pragma once
// UI_StartMenu: the title screen. Each show starts on the touch panel
// ("TouchBtn" fades it out and the menu panel in); the continue entry (the
// first object of btnList) is hidden while no game has been started.
//   "NewGameBtn" (line)  a new game at once, or, with a game in progress,
//                        the UI_Restart question first
//   "ContinueBtn" (line) the level map
//   "OptionBtn" (line)   the options (language, display, sound, controls)
//   "CreditsBtn" (line)  the credits roll
// Listens on the screen channel to HideUIGirl (hides girlObj) and
// QualityChanged (ignored) while it exists.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Widget.h"

#include <vector>

namespace orvane::indiegame {

class UI_StartMenu : public UIBase {
public:
    static constexpr float kPanelFadeSeconds = 0.5f;

    std::vector<engine::Ref<engine::SceneObject>> btnList;
    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Label> versionLabel;
    engine::Ref<engine::PopupList> popList;
    engine::Ref<engine::Panel> touchPanel;
    engine::Ref<engine::Panel> menuPanel;
    engine::Ref<engine::SceneObject> girlObj;

    void Init() override;
    void Dispose() override;
    void OnShow() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

    void OnEvent(int eventType, const std::any& para);
    // The new-game answer: true empties the save store, marks a game in
    // progress and enters the first level of chapter 1.
    static void NewGame(bool goAhead);
    // The version label's text: "v" and the app version.
    static std::string VersionText();
};

}  // namespace orvane::indiegame
