/*
 * Chooses the renderer and sound device for a run and hands the engine its systems. Start picks
 * one of three setups: headless with screenshots, plain headless, or a real window. It then adds
 * the systems in a fixed order; Stop takes them out in reverse and destroys the two devices.
 * Between the two, PumpEvents and Present just pass on to the renderer.
 */
#include "engine/app/StandardPlatform.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTypes.h"
#include "engine/widgets/WidgetSystem.h"
#include "engine/widgets/WidgetTypes.h"

#include <cstdlib>

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterAnimationTypes();
    RegisterWidgetTypes();
}

namespace {

// Owns all five systems, while the engine is given plain pointers to them. They therefore have to
// be removed from the engine before they are destroyed, which is what Stop does. engine_ is
// borrowed and also marks whether there is anything to stop.
class StandardPlatform : public AppPlatform {
public:
    explicit StandardPlatform(WindowOptions window) : window_(std::move(window)) {}
    bool Start(Engine& engine, const AppOptions& o) override {
        engine_ = &engine;
        if (o.headless && !o.screenshots.empty()) {
            // Screenshots of a headless run are drawn for real, into a hidden
            // window on SDL's offscreen driver (no display needed); the frames
            // still step by exactly 1/60 s and nothing waits for vsync.
            if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // A copy, so the caller's window options stay as they were given.
            WindowOptions shots = window_;
            shots.width = 1280;  // the null renderer's screen: same layout either way
            shots.height = 720;
            shots.fullScreen = false;
            shots.hidden = true;
            shots.vsync = false;
            shots.frameCap = 0;
            render_ = RenderSystem::CreateWindowed(shots);
            if (!render_) {
                Log::Error("--screenshot in a headless run needs an offscreen OpenGL context, and none could be made");
                return false;
            }
            audio_ = AudioSystem::CreateNull();
        } else if (o.headless) {
            render_ = RenderSystem::CreateNull();
            audio_ = AudioSystem::CreateNull();
        } else {
            render_ = RenderSystem::CreateWindowed(window_);
            if (!render_) {
                Log::Error("The game window could not be opened; run with --headless to play without one");
                return false;
            }
            audio_ = AudioSystem::CreateBest();
            // Decoding is switched on only in this branch; both headless setups leave it alone.
            VideoPlayer::EnableDecoding(true);
        }
        // Frame order between systems: physics steps on fixed steps,
        // navigation and widgets at frame begin (after input), rendering last.
        engine.AddSystem(&physics_);
        engine.AddSystem(&navigation_);
        engine.AddSystem(&widgets_);
        engine.AddSystem(audio_.get());
        engine.AddSystem(render_.get());
        return true;
    }
    // Valid only between a successful Start and Stop, as render_ is null outside that span.
    void PumpEvents() override { render_->PumpEvents(); }
    void Present() override { render_->Present(); }
    void RequestScreenshot(const std::string& path) override { Screenshot::Request(path); }
    // May be called more than once: clearing engine_ turns later calls, including the one from the
    // destructor, into no-ops. If nobody has called it earlier, the engine must still be alive
    // when the platform is destroyed.
    void Stop() override {
        if (!engine_) return;
        engine_->RemoveSystem(render_.get());
        engine_->RemoveSystem(audio_.get());
        engine_->RemoveSystem(&widgets_);
        engine_->RemoveSystem(&navigation_);
        engine_->RemoveSystem(&physics_);
        render_.reset();
        audio_.reset();
        engine_ = nullptr;
    }
    ~StandardPlatform() override { Stop(); }

private:
    Engine* engine_ = nullptr;
    WindowOptions window_;
    PhysicsSystem physics_;
    NavigationSystem navigation_;
    WidgetSystem widgets_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace

// The options are not needed yet; Start receives them itself.
std::unique_ptr<AppPlatform> MakeStandardPlatform(const AppOptions&, const WindowOptions& window) {
    return std::make_unique<StandardPlatform>(window);
}

}  // namespace engine
