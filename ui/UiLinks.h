#pragma once
// The screens' links to modules outside the UI: the sound manager and the
// camera's blur effect (the game flow is asked through game/FlowPort.h).
// Screens call only these, so each link is one place to change and tests
// can watch it. Main thread only.
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace orvane::indiegame {

// The sound manager (AudioAssetManager). A link that is set replaces the
// manager (tests watch the calls through them).
struct UiAudio {
    static inline std::function<void(float scale, bool exceptBackground)> setScale;
    static inline std::function<void(bool paused)> pauseBackground;
    static inline std::function<bool()> isPlayBackground;

    // Pitch of every playing source; exceptBackground leaves the music.
    static void SetScale(float scale, bool exceptBackground);
    // Pitch 0 (true) or 1 (false) for the background music.
    static void PauseBackground(bool paused);
    static bool IsPlayBackground();
};

// The blur image effect of the follow camera (RuntimeGlobalValue_C::BlurBox).
// Its strength is the effect's registered field "BlurSize". Without an
// effect every call does nothing.
struct UiBlur {
    static void Enable(bool enabled);
    static void SetSize(float size);
    static float Size();
    // Enables the blur at strength 0 and tweens it to `to` over `seconds`
    // of real time with the library's default ease.
    static engine::Tween FadeIn(float to, float seconds);
};

}  // namespace orvane::indiegame
