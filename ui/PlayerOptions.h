#pragma once
// PlayerOptions: puts the player's settings (game/PlayerSettings.h) into
// effect. Every Apply reads the current settings, changes what is live,
// and emits one trace event per value, kind "option", detail "NAME VALUE"
// ("language En", "fullScreen 1", "musicVolume 0.5", "key.act E"), so runs
// can be checked from their trace.
//
// When:
//   start-up     the window opens with WindowFromSettings; after the
//                start-up load of "Chs" the saved language, if any, is
//                switched to (--language overrides it for the run and is
//                not saved); the display, audio and controls apply
//   options      each change applies at once and is saved
//   UI_Main      applies the controls to its joystick, action button and
//                pause button when it is created
//   quit         RememberWindow keeps the window's size and full-screen
//                state (windowed runs only)
// Main thread only.
#include "engine/render/RenderSystem.h"

#include <string>

namespace orvane::indiegame {

class PlayerOptions {
public:
    static engine::WindowOptions WindowFromSettings(engine::WindowOptions base = {});
    // All of the below.
    static void ApplyAll();
    // Switches to the saved language (nothing when none is saved).
    static void ApplySavedLanguage();
    // Full screen, vsync and frame cap on the live window (the null
    // renderer of headless runs takes none, the events still say what
    // was asked for).
    static void ApplyDisplay();
    // Music and effects volumes on the sound manager's sources.
    static void ApplyAudio();
    // Keys, walk mode and stick dead zone on the in-game controls.
    static void ApplyControls();
    // The same on one in-game screen, without trace events.
    static void ApplyControlsTo(class UI_Main& main);
    // The window's size and full-screen state into the settings; saved
    // when they changed. Nothing for headless runs.
    static void RememberWindow();

    // Chooses and applies: each saves the settings.
    static void SetLanguage(const std::string& code);
    static void SetFullScreen(bool on);
    static void SetVsync(bool on);
    static void SetFrameCap(int framesPerSecond);
    static void SetMusicVolume(float v);
    static void SetEffectsVolume(float v);
    static void SetToggleWalk(bool on);
    static void SetDeadZone(float v);
    // Story talk lines at their normal or a larger size (UI_Talk).
    static void SetLargeSubtitles(bool on);
    // Enemies' sight fans on the floor (the fans follow it at once).
    static void SetShowSight(bool on);
    // An enemy's touch (or the area attack's blast) waits half a second.
    static void SetGentleCatch(bool on);
    // Colour boxes show their colour as stripes too (at once, mid-level).
    static void SetColourBlindAid(bool on);
    // No lens drops, no line-drawing flicker, shorter lever tours.
    static void SetReducedMotion(bool on);
    // "" when done, else the action that already has `key`.
    static std::string Rebind(const std::string& action, const std::string& key);
    static void ResetControls();
};

}  // namespace orvane::indiegame
