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

// The sound manager (AudioAssetManager). A sound installed here stands in
// for the manager until it is removed (tests watch the calls through one).
struct UiAudio {
    class ISound {
    public:
        virtual ~ISound() = default;
        virtual void SetScale(float scale, bool exceptBackground) = 0;
        virtual void PauseBackground(bool paused) = 0;
        virtual bool IsPlayBackground() = 0;
    };
    static void Install(ISound* sound) { installed_ = sound; }
    static void Remove(ISound* sound) {
        if (installed_ == sound) installed_ = nullptr;
    }

    // Pitch of every playing source; exceptBackground leaves the music.
    static void SetScale(float scale, bool exceptBackground);
    // Pitch 0 (true) or 1 (false) for the background music.
    static void PauseBackground(bool paused);
    static bool IsPlayBackground();

private:
    static inline ISound* installed_ = nullptr;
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
