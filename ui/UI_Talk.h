#pragma once
// UI_Talk: one talk line of a story scene. Shown with a TalkData by the
// story's talk action, which may close it early; otherwise it hides itself
// after `duration` seconds of game time. With the player's large-subtitles
// option the line is drawn kLargeScale times its authored size.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/widgets/Label.h"

#include <string>

namespace orvane::indiegame {

struct TalkData {
    std::string text;  // a localisation key ("#Talk_1_1_a")
    float duration = 0;  // seconds
};

class UI_Talk : public UIBase {
public:
    engine::Ref<engine::Label> content;
    static constexpr float kLargeScale = 1.4f;

    void OnShow() override;

private:
    int authoredFontSize_ = 0;
    engine::Routine HideAfter(float seconds);
};

}  // namespace orvane::indiegame
