#pragma once
// LineButton: the underline animation a menu button plays before its
// action. A tap asks ClickButton(action): the line fills over 0.5 s, then
// fades over 0.5 s (both real time, so they run while the game is paused),
// then the action runs, unless the button's screen was closed (or the
// button destroyed) meanwhile. While any line button anywhere animates, taps on
// every line button are ignored (static inWorking); activating any line
// button's object clears that flag. With showLineAtStart the line is
// always drawn and the action runs at once.
//
// JSON form:
//   {"type": "orvane.indiegame.LineButton", "lineSprite": {"ref": "Line"},
//    "showLineAtStart": false}
//   lineSprite: a Filled engine.Sprite (fillAmount animated).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/widgets/Sprite.h"

#include <functional>

namespace orvane::indiegame {

class LineButton : public engine::Component {
public:
    static constexpr float kFillSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Sprite> lineSprite;
    bool showLineAtStart = false;
    static inline bool inWorking = false;

    void OnEnable() override;
    void OnDestroy() override;
    void ClickButton(std::function<void()> callBack);

    bool IsAnimating() const { return animating_; }

private:
    void SetLine(float fill, float alpha);
    bool animating_ = false;
};

}  // namespace orvane::indiegame
