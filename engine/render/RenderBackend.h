#pragma once
// Internal to engine/render: what the render system asks of a backend.
// The render system walks the cameras, hooks and effects; the backend
// draws. Targets: nullptr is the screen.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/DrawListExport.h"
#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Material;
class RenderTexture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    virtual void PumpEvents() {}
    virtual void Present() {}
    virtual bool IsFullScreen() const { return false; }
    virtual void SetFullScreen(bool) {}
    virtual void SetVsync(bool) {}
    virtual bool VsyncActive() const { return false; }
    virtual void SetFrameCap(int) {}
    // The window's size in window units (not drawable pixels); false without one.
    virtual bool WindowSize(int& w, int& h) const { return false; }
    // Start of the render step; with clearScreen the screen is cleared to
    // black (skipped when a camera clears all of it anyway).
    virtual void BeginFrame(bool clearScreen) {}
    // Binds `target` (viewport: the camera's rect on it, or the whole
    // target when `wholeTarget`), clears by the camera's flags and draws
    // the camera's renderers.
    virtual void DrawCamera(Camera& cam, RenderTexture* target, bool wholeTarget, RenderStats& stats) {}
    // While a post-render hook of `cam` runs.
    virtual void DrawLines(Camera& cam, RenderTexture* target, bool wholeTarget, const std::vector<Vector3>& pairs,
                           const Material& mat, Color color) {}
    // Draws `source` over `dest` (viewport: `destRect` fractions of it).
    virtual void Blit(RenderTexture* source, RenderTexture* dest, const Rect& destRect, Material* mat) {}
    virtual void DrawOverlay(const DrawList2D& list) {}
    // RGBA rows bottom to top of the screen, or of a render texture.
    virtual std::vector<uint8_t> ReadPixels(RenderTexture* target, int& width, int& height) = 0;
    virtual void ReleaseRenderTexture(RenderTexture& rt) {}
    // Records the next frame, from its BeginFrame to its Present, into `into`.
    virtual void CaptureNextFrame(std::shared_ptr<DrawListExport> into) {}
};

std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options);

}  // namespace engine
