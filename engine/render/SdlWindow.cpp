#include "engine/render/SdlWindow.h"

#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/AppPaths.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
constexpr int64_t kMouseFinger = -1;
constexpr float kDeadZone = 0.15f;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

int64_t TouchKey(SDL_TouchID touch, SDL_FingerID finger) {
    // Keys of real fingers never collide with the mouse key (-1).
    return static_cast<int64_t>((static_cast<uint64_t>(touch) * 1000003u) ^ static_cast<uint64_t>(finger)) & 0x7fffffffffffffffLL;
}

void Push(InputEvent::Kind kind, std::string name = {}, int id = 0, Vector2 pos = {}, float value = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.id = id;
    e.position = pos;
    e.value = value;
    Input::Push(e);
}

std::string PadKindOf(void* pad) {
    switch (SDL_GameControllerGetType(static_cast<SDL_GameController*>(pad))) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return "xbox";
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return "playstation";
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return "nintendo";
        default: return "generic";
    }
}

std::string ScreenshotPath() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return AppPaths::PersistentDataPath() + "/Screenshots/" + AppInfo::Current().tag + "-" + stamp + "-" +
           std::to_string(Time::FrameCount()) + ".png";
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& o, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Game controllers are optional: a machine without joystick support still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    const std::string title = o.title.empty() ? AppInfo::Current().name : o.title;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, o.width), std::max(1, o.height), flags);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(Win(w->window_));
    if (!w->context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(Win(w->window_));
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(Win(w->window_), w->context_);
    w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->frameCap_ = o.frameCap;
    w->UpdateScreenSize(false);
    return w;
}

SdlWindow::~SdlWindow() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(Win(window_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SetVsync(bool on) {
    if (on) vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    else {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
    }
    if (on && !vsync_) Log::Warning(std::string("Vsync is not available: ") + SDL_GetError());
}

bool SdlWindow::WindowSize(int& w, int& h) const {
    SDL_GetWindowSize(Win(window_), &w, &h);
    return w > 0 && h > 0;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(Win(window_)); }

void SdlWindow::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(Win(window_), &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
}

float SdlWindow::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(Win(window_));
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96;
}

bool SdlWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(Win(window_)) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::SetFullScreen(bool f) {
    if (f == IsFullScreen()) return;
    if (SDL_SetWindowFullscreen(Win(window_), f ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Full screen switch failed: ") + SDL_GetError());
    UpdateScreenSize(true);
}

void SdlWindow::UpdateScreenSize(bool pushEvent) {
    int w, h;
    DrawableSize(w, h);
    if (pushEvent && (w != Screen::Width() || h != Screen::Height()))
        Push(InputEvent::Kind::Resize, {}, 0, {static_cast<float>(w), static_cast<float>(h)});
    Screen::SetSize(w, h, Dpi());
}

int SdlWindow::AcquireFinger(int64_t key) {
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_) taken |= v == id;
        if (!taken) break;
    }
    fingers_[key] = id;
    return id;
}

int SdlWindow::FingerOf(int64_t key) const {
    auto it = fingers_.find(key);
    return it == fingers_.end() ? -1 : it->second;
}

int SdlWindow::ReleaseFinger(int64_t key) {
    int id = FingerOf(key);
    fingers_.erase(key);
    return id;
}

void SdlWindow::PumpEvents() {
    int dw, dh;
    DrawableSize(dw, dh);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    const float sx = static_cast<float>(dw) / std::max(1, ww), sy = static_cast<float>(dh) / std::max(1, wh);
    auto mousePos = [&](int x, int y) { return Vector2{x * sx, dh - y * sy}; };
    auto fingerPos = [&](float x, float y) { return Vector2{x * dw, (1.f - y) * dh}; };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                Push(InputEvent::Kind::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Push(InputEvent::Kind::Pause);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Push(InputEvent::Kind::Resume);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreenSize(true);
                    DrawableSize(dw, dh);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                    minimized_ = true;
                    Push(InputEvent::Kind::Pause);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                    minimized_ = false;
                    Push(InputEvent::Kind::Resume);
                }
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                SDL_Keycode k = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                    SetFullScreen(!IsFullScreen());
                    if (k != SDLK_F11) break;
                }
                if (k == SDLK_F12) Screenshot::Request(ScreenshotPath());
                const char* name = SDL_GetKeyName(k);
                if (name && *name) Push(InputEvent::Kind::KeyDown, name);
                break;
            }
            case SDL_KEYUP: {
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (name && *name) Push(InputEvent::Kind::KeyUp, name);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                Push(InputEvent::Kind::TouchDown, {}, AcquireFinger(kMouseFinger), mousePos(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                Push(InputEvent::Kind::TouchMove, {}, FingerOf(kMouseFinger), mousePos(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                Push(InputEvent::Kind::TouchUp, {}, ReleaseFinger(kMouseFinger), mousePos(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN: {
                int id = AcquireFinger(TouchKey(e.tfinger.touchId, e.tfinger.fingerId));
                Push(InputEvent::Kind::TouchDown, {}, id, fingerPos(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                int id = FingerOf(TouchKey(e.tfinger.touchId, e.tfinger.fingerId));
                if (id >= 0) Push(InputEvent::Kind::TouchMove, {}, id, fingerPos(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                int id = ReleaseFinger(TouchKey(e.tfinger.touchId, e.tfinger.fingerId));
                if (id >= 0) Push(InputEvent::Kind::TouchUp, {}, id, fingerPos(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    int inst = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(inst)) {
                        SDL_GameControllerClose(pad);
                    } else {
                        pads_[inst] = pad;
                        Push(InputEvent::Kind::PadKind, PadKindOf(pad));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                    pads_.erase(it);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                // The pad in the player's hands is the one whose glyphs show.
                if (auto it = pads_.find(e.cbutton.which); it != pads_.end() && e.type == SDL_CONTROLLERBUTTONDOWN &&
                                                           PadKindOf(it->second) != Input::PadKind())
                    Push(InputEvent::Kind::PadKind, PadKindOf(it->second));
                const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                if (!n) break;
                Push(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                     std::string("pad:") + n);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                const char* n = SDL_GameControllerGetStringForAxis(axis);
                if (!n) break;
                float v = std::clamp(e.caxis.value / 32767.f, -1.f, 1.f);
                v = std::fabs(v) < kDeadZone ? 0.f : (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
                Push(InputEvent::Kind::PadAxis, n, 0, {}, v);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
