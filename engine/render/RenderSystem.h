#pragma once
// The render system: draws every camera, the 2D overlay and the
// screenshots, through one of two backends.
//   OpenGL  an SDL window with an OpenGL 3.3 core context (with
//           SDL_VIDEODRIVER=offscreen it needs no display)
//   null    never touches SDL video; keeps every component's state, calls
//           post-render hooks and image effects the same way, draws nothing
//
// The app, once at start-up:
//   auto render = RenderSystem::CreateWindowed({.title = "Demo"});   // or CreateNull()
//   engine.AddSystem(render.get());
// and each frame:
//   render->PumpEvents();   // SDL events -> Input::Push (quit, keys, touches, pads)
//   engine.RunFrame(dt);    // draws in the frame's render step
//   render->Present();      // shows the frame (vsync, or a 60 fps cap without it)
// F11 and Alt+Enter toggle full screen; F12 writes a screenshot to
// <persistent data>/Screenshots/. Main thread only; one render system at a
// time (RenderSystem::Current()).
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace engine {

class RenderBackend;
struct DrawListExport;

struct WindowOptions {
    std::string title;  // empty: AppInfo::Current().name
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool resizable = true;
    bool vsync = true;
    // Frames a second Present() holds to when vsync is off (0: no cap).
    int frameCap = 60;
    bool hidden = false;
};

struct RenderStats {
    int drawCalls = 0;     // GPU draw calls last frame
    int objects = 0;       // renderers drawn last frame
    int triangles = 0;
    int cameras = 0;
};

class RenderSystem : public EngineSystem {
public:
    // nullptr (and an error logged) when no window or context can be made.
    static std::unique_ptr<RenderSystem> CreateWindowed(const WindowOptions& options = {});
    static std::unique_ptr<RenderSystem> CreateNull(int width = 1280, int height = 720);
    static RenderSystem* Current();
    ~RenderSystem() override;

    bool IsNull() const;
    // Reads window and input events and queues them for the next frame.
    void PumpEvents();
    void Present();
    bool IsFullScreen() const;
    void SetFullScreen(bool fullScreen);
    // Vsync on or off (on may fail: VsyncActive tells); frames a second
    // Present holds to (0: no cap; with vsync only a cap below 60 applies).
    void SetVsync(bool on);
    bool VsyncActive() const;
    void SetFrameCap(int framesPerSecond);
    // The window's size in window units; false for the null backend.
    bool WindowSize(int& width, int& height) const;
    const RenderStats& Stats() const { return stats_; }
    // Records every clear and draw of the next rendered frame, from its
    // render step to its Present, into `into` (engine/render/DrawListExport.h;
    // the null backend leaves it incomplete).
    void CaptureNextFrame(std::shared_ptr<DrawListExport> into);
    RenderBackend& Backend() { return *backend_; }

    void Render() override;
    void EndOfFrame() override;

private:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    void RenderCamera(class Camera& cam);
    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
};

}  // namespace engine
