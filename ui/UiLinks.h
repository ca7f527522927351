#pragma once
// The screens' links to modules outside the UI: the game flow, the sound
// manager and the camera's blur effect. Screens call only these, so each
// link is one place to change and tests can watch it. Main thread only.
#include "game/flow/GameParam.h"

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace orvane::indiegame {

// Level entry and the top-level states. The game flow connects itself
// when it comes up (GameFlow::Awake sets switchTo to its SwicthTo); until
// then a request is logged and dropped.
struct UiFlow {
    using Switch = std::function<void(GameState state, std::shared_ptr<GameParam> param)>;
    static inline Switch switchTo;

    // Gaming with GameParam Start and `levelName` ("Level-1-1").
    static void StartLevel(const std::string& levelName);
    // Gaming with GameParam Restart and no name: the current level again.
    static void RestartLevel();
    // The start state, no parameter.
    static void BackToMenu();
    // The boot state: the game starts over with the start-up cards.
    static void Reboot();
};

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
