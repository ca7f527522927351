#pragma once
// Internal to engine/render: the SDL window with its OpenGL 3.3 core
// context, and the SDL side of input.
//
// Input mapping (pushed to engine::Input between frames):
//   keys         SDL key names ("W", "Left", "Space", "Return", "Left Shift")
//   mouse        the left button acts as one finger (TouchDown/Move/Up)
//   touches      SDL finger events; positions in drawable pixels, origin
//                bottom-left; finger ids are the lowest free numbers, shared
//                with the mouse finger
//   pads         SDL game controllers: buttons "pad:a", "pad:start", ...;
//                axes "leftx", "lefty", "rightx", "righty", "lefttrigger",
//                "righttrigger" in -1..1 with a small dead zone; y axes keep
//                SDL's sense, positive down (as replays and walkthroughs
//                write them; the joystick turns stick-up into up)
//   window       close -> Quit; minimise / background -> Pause, restore ->
//                Resume; a size change -> Resize (and Screen's size)
//   F11, Alt+Enter  toggle full screen (Alt+Enter's Return is not passed on)
//   F12          screenshot into <persistent data>/Screenshots/
#include "engine/render/RenderSystem.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class SdlWindow {
public:
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();

    void PumpEvents();
    void Swap();
    void DrawableSize(int& w, int& h) const;
    bool IsFullScreen() const;
    void SetFullScreen(bool fullScreen);
    bool VsyncActive() const { return vsync_; }
    void SetVsync(bool on);
    int FrameCap() const { return frameCap_; }
    void SetFrameCap(int cap) { frameCap_ = cap < 0 ? 0 : cap; }
    bool WindowSize(int& w, int& h) const;
    float Dpi() const;

private:
    SdlWindow() = default;
    void UpdateScreenSize(bool pushEvent);
    int AcquireFinger(int64_t key);
    int ReleaseFinger(int64_t key);
    int FingerOf(int64_t key) const;

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int frameCap_ = 60;
    bool minimized_ = false;
    bool mouseDown_ = false;
    std::map<int64_t, int> fingers_;   // device finger key -> our finger id
    std::map<int, void*> pads_;        // joystick instance id -> SDL_GameController
};

}  // namespace engine
