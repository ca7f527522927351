#pragma once
// UI_Restart: the new-game question of the start menu. Its parameter is
// the answer callback (std::function<void(bool)>): "RestartBtn" answers
// true, "QuitBtn" false (both line buttons); either then closes and
// unloads the screen and shows the menu girl again.
#include "ui/UIBase.h"

#include <functional>

namespace orvane::indiegame {

class UI_Restart : public UIBase {
public:
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

private:
    void Answer(bool goAhead);
};

}  // namespace orvane::indiegame
