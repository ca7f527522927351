#pragma once
// Small tweens the screens share.
#include "engine/tween/Tween.h"

namespace engine {
class Panel;
}

namespace orvane::indiegame {

// Fades a panel's alpha to `to` over `seconds` of game time, linearly; the
// tween ends quietly if the panel goes away.
engine::Tween FadePanel(engine::Panel* panel, float to, float seconds);

}  // namespace orvane::indiegame
