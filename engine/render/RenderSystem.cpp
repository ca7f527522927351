/*
 * Drives a frame: takes the cameras in the order Camera::AllCameras gives them, has the backend
 * draw them, runs their post-render hooks and image effects, then draws the 2D overlay on top.
 * RenderSystem mostly forwards to its backend, while Render and RenderCamera hold the order of
 * steps. A shared camera context tells Graphics::Blit and Graphics::DrawLines where the running
 * hook or effect draws, and a pool of temporary targets carries the picture from one effect to the
 * next. EndOfFrame has to follow Render, as it takes the requested screenshots from the drawn
 * screen and reclaims the temporaries.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SystemInfo.h"

#include <algorithm>

namespace engine {

namespace {

// The latest system constructed wins; the destructor clears the pointer only if it still names the
// dying one.
RenderSystem*& CurrentSystem() {
    static RenderSystem* s = nullptr;
    return s;
}

class NullBackend final : public RenderBackend {
public:
    bool IsNull() const override { return true; }
    std::vector<uint8_t> ReadPixels(RenderTexture* target, int& w, int& h) override {
        w = target ? target->Width() : Screen::Width();
        h = target ? target->Height() : Screen::Height();
        // Widened to size_t before multiplying, so a large size does not overflow int. Setting
        // each fourth byte makes the black opaque: a 2x1 picture has 8 bytes, with 255 at 3 and 7.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        return px;
    }
};

// The camera whose hooks and effects are running.
struct CameraContext {
    Camera* camera = nullptr;
    RenderTexture* sceneTarget = nullptr;  // what the camera drew into
    // True when sceneTarget is a temporary of the camera's own pixel size; the viewport is then
    // the whole target, not the camera's rect on it.
    bool sceneWhole = false;
    RenderTexture* finalTarget = nullptr;  // nullptr: the screen
    // Graphics::DrawLines draws nothing unless this is set.
    bool inPostRender = false;
};
CameraContext& Ctx() {
    static CameraContext c;
    return c;
}

// Temporary targets handed out during a frame.
struct TempPool {
    struct Entry {
        // Held by pointer, so the raw pointers handed out stay valid when the vector grows or
        // closes gaps.
        std::unique_ptr<RenderTexture> rt;
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<Entry> entries;
};
TempPool& Pool() {
    static TempPool p;
    return p;
}

}  // namespace

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderTexture::~RenderTexture() {
    // A handle of 0 means no GPU object was made. Release goes through the current system, so a
    // texture outliving it only drops its own memory.
    if (nativeId != 0)
        if (RenderSystem* r = RenderSystem::Current()) r->Backend().ReleaseRenderTexture(*this);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h) { return std::make_shared<RenderTexture>(w, h); }

RenderTexture* RenderTexture::GetTemporary(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // A free target is reused on an exact size match. It is not reset here: the old picture and
    // the bilinear flag stay as the last user left them.
    for (auto& e : Pool().entries)
        if (!e.inUse && e.rt->Width() == w && e.rt->Height() == h) {
            e.inUse = true;
            e.idleFrames = 0;
            return e.rt.get();
        }
    Pool().entries.push_back({std::make_unique<RenderTexture>(w, h), true, 0});
    return Pool().entries.back().rt.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    // A pointer that is not in the pool, null included, matches no entry and is ignored.
    for (auto& e : Pool().entries)
        if (e.rt.get() == rt) e.inUse = false;
}

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
    int w = width_, h = height_;
    std::vector<uint8_t> px;
    if (RenderSystem* r = RenderSystem::Current()) px = r->Backend().ReadPixels(const_cast<RenderTexture*>(this), w, h);
    // With no render system, or a buffer that does not fit the reported size, the result is a
    // zero-filled picture of w by h, so Texture2D::Create gets the bytes it expects.
    if (px.size() != static_cast<size_t>(w) * h * 4) px.assign(static_cast<size_t>(w) * h * 4, 0);
    return Texture2D::Create(w, h, px.data());
}

// ---- RenderSystem ----

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    CurrentSystem() = this;
}

RenderSystem::~RenderSystem() {
    // GPU objects of pooled targets go with the backend.
    Pool().entries.clear();
    // Goes after the pool: destroying a pooled target calls back into this backend through
    // Current().
    backend_.reset();
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

RenderSystem* RenderSystem::Current() { return CurrentSystem(); }

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(int width, int height) {
    // NullBackend sizes its screen picture from Screen, so the size has to be set here, there
    // being no window to take it from.
    Screen::SetSize(width, height, 96);
    SystemInfo::SetGraphics("Null Device", 30, 0);
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::make_unique<NullBackend>()));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(const WindowOptions& options) {
    auto backend = CreateGlBackend(options);
    if (!backend) return nullptr;
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(backend)));
}

bool RenderSystem::IsNull() const { return backend_->IsNull(); }
void RenderSystem::PumpEvents() { backend_->PumpEvents(); }
void RenderSystem::CaptureNextFrame(std::shared_ptr<DrawListExport> into) { backend_->CaptureNextFrame(std::move(into)); }
void RenderSystem::Present() { backend_->Present(); }
bool RenderSystem::IsFullScreen() const { return backend_->IsFullScreen(); }
void RenderSystem::SetFullScreen(bool f) { backend_->SetFullScreen(f); }
void RenderSystem::SetVsync(bool on) { backend_->SetVsync(on); }
bool RenderSystem::VsyncActive() const { return backend_->VsyncActive(); }
void RenderSystem::SetFrameCap(int fps) { backend_->SetFrameCap(fps); }
bool RenderSystem::WindowSize(int& w, int& h) const { return backend_->WindowSize(w, h); }

namespace {

// The camera clears the whole screen, colour and depth.
bool ClearsScreen(const Camera& c) {
    // The rect must cover 0 to 1 both ways: {0, 0, 1, 1} passes, {0.5, 0, 0.5, 1} fails on x.
    // Depth and Nothing do not count, since they leave the old colour showing.
    return !c.targetTexture && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.width >= 1 && c.rect.y + c.rect.height >= 1 &&
           (c.clearFlags == CameraClearFlags::SolidColor || c.clearFlags == CameraClearFlags::Skybox);
}

// A camera that draws no layer, with no hooks or effects, only clears; on
// the screen under a later camera that clears it again that clear is never
// seen (a backdrop camera below the level's camera), and on the software
// rasteriser it costs a pass over the whole screen.
bool OnlyClearsUnseen(const std::vector<Camera*>& cameras, size_t i) {
    const Camera& c = *cameras[i];
    if (c.cullingMask != 0 || c.targetTexture) return false;
    // A live hook or effect can draw or read the picture even when the camera shows no layer, so
    // such a camera is not skipped.
    for (const auto& comp : c.Owner()->Components())
        if (comp->IsAlive() && comp->Enabled() &&
            (dynamic_cast<ImageEffect*>(comp.get()) || dynamic_cast<PostRenderHook*>(comp.get())))
            return false;
    for (size_t j = i + 1; j < cameras.size(); ++j)
        if (ClearsScreen(*cameras[j])) return true;
    return false;
}

}  // namespace

void RenderSystem::Render() {
    stats_ = RenderStats{};
    // Copied, so a hook that adds a camera does not disturb the walk.
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Looking at the first camera is enough. If it is then skipped as unseen, a later camera is
    // known to clear the whole screen.
    const bool covered = !cameras.empty() && ClearsScreen(*cameras.front());
    backend_->BeginFrame(!covered);
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (!OnlyClearsUnseen(cameras, i)) RenderCamera(*cameras[i]);
        // Skipped cameras count as well.
        ++stats_.cameras;
    }
    ParticleSystemRenderer::SetViewCamera(nullptr);
    backend_->DrawOverlay(Overlay2D::List());
    // The overlay list lasts one frame; whoever wants it on screen fills it again before the next
    // Render.
    Overlay2D::List().Clear();
}

void RenderSystem::RenderCamera(Camera& cam) {
    // Component order on the owner is the order effects are chained and hooks are called.
    std::vector<ImageEffect*> effects;
    std::vector<PostRenderHook*> hooks;
    for (const auto& c : cam.Owner()->Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        if (auto* e = dynamic_cast<ImageEffect*>(c.get())) effects.push_back(e);
        if (auto* h = dynamic_cast<PostRenderHook*>(c.get())) hooks.push_back(h);
    }
    CameraContext& ctx = Ctx();
    ctx.camera = &cam;
    ctx.finalTarget = cam.targetTexture.get();
    Rect px = cam.PixelRect();
    if (px.width < 1 || px.height < 1) return;
    RenderTexture* scene = ctx.finalTarget;
    bool whole = false;
    if (!effects.empty()) {
        // Effects need a texture to read, so the scene goes to a temporary the size of the
        // camera's rect instead of straight to its final target.
        scene = RenderTexture::GetTemporary(static_cast<int>(px.width), static_cast<int>(px.height));
        whole = true;
    }
    ctx.sceneTarget = scene;
    ctx.sceneWhole = whole;
    ParticleSystemRenderer::SetViewCamera(&cam);
    backend_->DrawCamera(cam, scene, whole, stats_);

    ctx.inPostRender = true;
    // Hooks run before the effects, so what they draw into the scene is processed along with it.
    for (PostRenderHook* h : hooks) h->OnPostRender(cam);
    ctx.inPostRender = false;

    RenderTexture* source = scene;
    // The last effect gets a null destination, which Graphics::Blit turns into the camera's final
    // target. With four effects the path is scene, t1, t2, t1, final: t1 is free again once the
    // second effect has read it. The scene target is kept out of this reuse and given back after
    // the loop.
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* dest = last ? nullptr : RenderTexture::GetTemporary(source->Width(), source->Height());
        effects[i]->OnRenderImage(source, dest);
        if (source != scene) RenderTexture::ReleaseTemporary(source);
        source = dest;
    }
    if (scene && whole) RenderTexture::ReleaseTemporary(scene);
    // Back to no camera, so a later Blit to null covers the full screen.
    ctx = CameraContext{};
}

void RenderSystem::EndOfFrame() {
    // Comes first, while the screen still holds this frame's picture.
    Screenshot::WritePending();
    // Temporary targets left out are reclaimed; long-idle ones freed.
    auto& entries = Pool().entries;
    for (auto& e : entries) {
        e.inUse = false;
        ++e.idleFrames;
    }
    // GetTemporary sets the count to 0 and the end of that same frame makes it 1, so a target last
    // used in frame 0 reaches 121 and is freed at the end of frame 120.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const TempPool::Entry& e) { return e.idleFrames > 120; }),
                  entries.end());
}

// ---- Graphics ----

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    RenderSystem* r = RenderSystem::Current();
    if (!r || !source) return;
    CameraContext& ctx = Ctx();
    Rect full{0, 0, 1, 1};
    // Null stands for the running camera's output, limited to its rect. Outside a camera that is
    // the whole screen. A named destination is filled completely.
    if (!destination) {
        destination = ctx.finalTarget;
        Rect rect = ctx.camera ? ctx.camera->rect : full;
        r->Backend().Blit(source, destination, rect, material);
        return;
    }
    r->Backend().Blit(source, destination, full, material);
}

void Graphics::DrawLines(const std::vector<Vector3>& pairs, const Material& material, Color color) {
    RenderSystem* r = RenderSystem::Current();
    CameraContext& ctx = Ctx();
    // Lines need a running post-render hook and at least one pair of points. They go to the scene
    // target, not the final one, so image effects still apply to them.
    if (!r || !ctx.inPostRender || !ctx.camera || pairs.size() < 2) return;
    r->Backend().DrawLines(*ctx.camera, ctx.sceneTarget, ctx.sceneWhole, pairs, material, color);
}

// ---- Screenshot ----

namespace {
std::vector<std::string>& PendingShots() {
    static std::vector<std::string> p;
    return p;
}
}  // namespace

// Nothing is captured yet; the path waits for EndOfFrame. The same path asked for twice is written
// twice.
void Screenshot::Request(const std::string& path) { PendingShots().push_back(path); }
bool Screenshot::Pending() { return !PendingShots().empty(); }

std::shared_ptr<Texture2D> Screenshot::Capture() {
    int w = Screen::Width(), h = Screen::Height();
    std::vector<uint8_t> px;
    if (RenderSystem* r = RenderSystem::Current()) px = r->Backend().ReadPixels(nullptr, w, h);
    if (px.size() != static_cast<size_t>(w) * h * 4) {
        px.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    }
    // Alpha on the screen is whatever drawing left there; forcing 255 keeps the saved picture
    // opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    auto t = Texture2D::Create(w, h, px.data());
    t->name = "Screenshot";
    return t;
}

void Screenshot::WritePending() {
    if (PendingShots().empty()) return;
    std::vector<std::string> paths;
    // Emptied before writing, so a failed write is not tried again next frame. One capture serves
    // the whole list of paths.
    paths.swap(PendingShots());
    auto shot = Capture();
    for (const std::string& p : paths)
        if (WritePng(*shot, p)) Log::Info("Screenshot written to " + p);
}

}  // namespace engine
