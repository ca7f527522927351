/*
 * Asks whether to start a new game and passes the answer to the callback given as the screen's
 * parameter, then closes itself.
 */
#include "ui/UI_Restart.h"

#include "ui/UIManager.h"

#include "framework/UIEventType.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

using pellum::common::UIEventType;

void UI_Restart::Answer(bool goAhead) {
    const auto* callback = std::any_cast<std::function<void(bool)>>(&_parameterExtend);
    // Called before CloseUI, since the callback lives in this screen's own parameter and closing
    // unloads the screen.
    if (callback && *callback)
        (*callback)(goAhead);
    else
        engine::Log::Error("UI_Restart: shown without its answer callback");
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI("UI_Restart", true);
    Notify(UIEventType::HideUIGirl, std::any(false));
}

void UI_Restart::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name != "RestartBtn" && name != "QuitBtn") return;
    const bool goAhead = name == "RestartBtn";
    // The Ref is checked when the click action runs, so no answer is given if the screen has gone
    // by then.
    engine::Ref<UI_Restart> self(this);
    ClickLine(clickedObj, [self, goAhead] {
        if (UI_Restart* me = self.Get()) me->Answer(goAhead);
    });
}

}  // namespace orvane::indiegame
