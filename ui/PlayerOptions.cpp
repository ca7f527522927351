/*
 * Carries the shared PlayerSettings::Current() over to the window, sound and in-game controls. A
 * typical setter changes the settings, clamps numbers, saves, then re-applies the whole group the
 * value belongs to, so the file, the live objects and the trace agree. Flags without a live object
 * to update here are just saved and traced. The Apply functions look their targets up on each call
 * and skip those that do not exist, while still tracing the values.
 */
#include "ui/PlayerOptions.h"

#include "ui/UIManager.h"
#include "ui/UI_Localization.h"
#include "ui/UI_Main.h"

#include "assets/AudioAssetManager.h"
#include "game/PlayerSettings.h"

#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

namespace orvane::indiegame {

namespace {

void Trace(const std::string& name, const std::string& value) { engine::EventTrace::Emit("option", name + " " + value); }
// The general format drops trailing zeros: 0.5 gives "0.5" and 1 gives "1".
std::string Num(float v) { return fmt::format("{:g}", v); }

// Saves before applying. Callers must have changed and clamped the settings already, since apply
// takes no value and reads them itself.
void SaveAnd(void (*apply)()) {
    PlayerSettings::Save();
    apply();
}

}  // namespace

// Fields not set here keep what the caller passed in.
engine::WindowOptions PlayerOptions::WindowFromSettings(engine::WindowOptions w) {
    const PlayerSettings& s = PlayerSettings::Current();
    w.width = s.windowWidth;
    w.height = s.windowHeight;
    w.fullScreen = s.fullScreen;
    w.vsync = s.vsync;
    w.frameCap = s.frameCap;
    return w;
}

// The language is not part of this; ApplySavedLanguage is a separate call. The flags traced first
// have nothing to push from here.
void PlayerOptions::ApplyAll() {
    Trace("largeSubtitles", PlayerSettings::Current().largeSubtitles ? "1" : "0");
    Trace("showSight", PlayerSettings::Current().showSight ? "1" : "0");
    Trace("gentleCatch", PlayerSettings::Current().gentleCatch ? "1" : "0");
    Trace("reducedMotion", PlayerSettings::Current().reducedMotion ? "1" : "0");
    Trace("colourBlindAid", PlayerSettings::Current().colourBlindAid ? "1" : "0");
    ApplyDisplay();
    ApplyAudio();
    ApplyControls();
}

void PlayerOptions::ApplySavedLanguage() {
    const std::string& code = PlayerSettings::Current().language;
    if (code.empty()) return;
    // If the switch fails, nothing is traced and the saved code stays in the settings.
    if (UI_Localization::UseLanguage(code)) Trace("language", code);
}

void PlayerOptions::ApplyDisplay() {
    const PlayerSettings& s = PlayerSettings::Current();
    if (engine::RenderSystem* r = engine::RenderSystem::Current()) {
        // Compared with the live state first, so changing just the frame cap does not set the
        // screen mode or vsync again.
        if (r->IsFullScreen() != s.fullScreen) r->SetFullScreen(s.fullScreen);
        if (!r->IsNull() && r->VsyncActive() != s.vsync) r->SetVsync(s.vsync);
        r->SetFrameCap(s.frameCap);
    }
    Trace("fullScreen", s.fullScreen ? "1" : "0");
    Trace("vsync", s.vsync ? "1" : "0");
    Trace("frameCap", std::to_string(s.frameCap));
}

void PlayerOptions::ApplyAudio() {
    const PlayerSettings& s = PlayerSettings::Current();
    if (auto* audio = engine::SceneObject::FindObjectOfType<AudioAssetManager>()) audio->ApplyVolumes();
    Trace("musicVolume", Num(s.musicVolume));
    Trace("effectsVolume", Num(s.effectsVolume));
}

void PlayerOptions::ApplyControls() {
    const PlayerSettings& s = PlayerSettings::Current();
    UIManager* ui = UIManager::Existing();
    // Without a manager or an open UI_Main the values are only traced; the screen picks them up
    // when it is created.
    if (auto* main = ui ? dynamic_cast<UI_Main*>(ui->GetUI("UI_Main")) : nullptr) ApplyControlsTo(*main);
    // Traces the first key of each action, and relies on every binding having at least one.
    for (const PlayerSettings::Binding& b : s.bindings) Trace("key." + b.action, b.keys.front());
    Trace("toggleWalk", s.toggleWalk ? "1" : "0");
    Trace("deadZone", Num(s.deadZone));
}

void PlayerOptions::ApplyControlsTo(UI_Main& main) {
    const PlayerSettings& s = PlayerSettings::Current();
    {
        if (engine::Joystick* j = main.joystick.Get()) {
            j->upKeys = s.KeysOf("up");
            j->downKeys = s.KeysOf("down");
            j->leftKeys = s.KeysOf("left");
            j->rightKeys = s.KeysOf("right");
            j->walkKeys = s.KeysOf("walk");
            j->walkToggle = s.toggleWalk;
            j->padDeadZone = s.deadZone;
        }
        if (engine::ActionButton* a = main.aBtn.Get()) {
            // The list is replaced before the pad button is added, so repeated calls do not pile
            // up "pad:a" entries. The pad button is fixed here and stays whatever key the player
            // chooses.
            a->keys = s.KeysOf("act");
            a->keys.push_back("pad:a");
        }
        if (engine::Button* p = main.pauseBtn.Get()) {
            p->keys = s.KeysOf("pause");
            p->keys.push_back("pad:start");
        }
    }
}

void PlayerOptions::RememberWindow() {
    engine::RenderSystem* r = engine::RenderSystem::Current();
    if (!r || r->IsNull()) return;
    PlayerSettings& s = PlayerSettings::Current();
    const bool full = r->IsFullScreen();
    int w = s.windowWidth, h = s.windowHeight;
    // In full screen the size is not read, so the last windowed size survives: saved 1280 x 720,
    // then quitting in full screen keeps 1280 x 720 for the next windowed run. If the size cannot
    // be read, nothing is changed.
    if (!full && !r->WindowSize(w, h)) return;
    // Avoids writing the settings file when nothing has changed.
    if (full == s.fullScreen && w == s.windowWidth && h == s.windowHeight) return;
    s.fullScreen = full;
    s.windowWidth = w;
    s.windowHeight = h;
    s.Clamp();
    PlayerSettings::Save();
}

void PlayerOptions::SetLanguage(const std::string& code) {
    // Switching comes first, so a code that cannot be used never reaches the settings.
    if (!UI_Localization::UseLanguage(code)) return;
    PlayerSettings::Current().language = code;
    PlayerSettings::Save();
    Trace("language", code);
}

void PlayerOptions::SetFullScreen(bool on) {
    PlayerSettings::Current().fullScreen = on;
    SaveAnd(ApplyDisplay);
}

void PlayerOptions::SetVsync(bool on) {
    PlayerSettings::Current().vsync = on;
    SaveAnd(ApplyDisplay);
}

void PlayerOptions::SetFrameCap(int fps) {
    PlayerSettings& s = PlayerSettings::Current();
    s.frameCap = fps;
    // Clamped before SaveAnd, so the saved and the applied cap are both the limited value.
    s.Clamp();
    SaveAnd(ApplyDisplay);
}

void PlayerOptions::SetMusicVolume(float v) {
    PlayerSettings& s = PlayerSettings::Current();
    s.musicVolume = v;
    s.Clamp();
    SaveAnd(ApplyAudio);
}

void PlayerOptions::SetEffectsVolume(float v) {
    PlayerSettings& s = PlayerSettings::Current();
    s.effectsVolume = v;
    s.Clamp();
    SaveAnd(ApplyAudio);
}

void PlayerOptions::SetToggleWalk(bool on) {
    PlayerSettings::Current().toggleWalk = on;
    SaveAnd(ApplyControls);
}

void PlayerOptions::SetDeadZone(float v) {
    PlayerSettings& s = PlayerSettings::Current();
    s.deadZone = v;
    s.Clamp();
    SaveAnd(ApplyControls);
}

void PlayerOptions::SetLargeSubtitles(bool on) {
    PlayerSettings::Current().largeSubtitles = on;
    // No Apply function covers this flag, so it is saved and traced directly.
    PlayerSettings::Save();
    Trace("largeSubtitles", on ? "1" : "0");
}

void PlayerOptions::SetShowSight(bool on) {
    PlayerSettings::Current().showSight = on;
    PlayerSettings::Save();
    Trace("showSight", on ? "1" : "0");
}

void PlayerOptions::SetGentleCatch(bool on) {
    PlayerSettings::Current().gentleCatch = on;
    PlayerSettings::Save();
    Trace("gentleCatch", on ? "1" : "0");
}

void PlayerOptions::SetColourBlindAid(bool on) {
    PlayerSettings::Current().colourBlindAid = on;
    PlayerSettings::Save();
    Trace("colourBlindAid", on ? "1" : "0");
}

void PlayerOptions::SetReducedMotion(bool on) {
    PlayerSettings::Current().reducedMotion = on;
    PlayerSettings::Save();
    Trace("reducedMotion", on ? "1" : "0");
}

std::string PlayerOptions::Rebind(const std::string& action, const std::string& key) {
    std::string other = PlayerSettings::Current().Rebind(action, key);
    // A non-empty result names the action holding the key, which means the change was refused and
    // the controls need no update.
    if (other.empty()) ApplyControls();
    return other;
}

void PlayerOptions::ResetControls() {
    PlayerSettings::Current().ResetBindings();
    // Pushes the reset keys to an open in-game screen at once, without waiting for it to be
    // created again.
    ApplyControls();
}

}  // namespace orvane::indiegame
