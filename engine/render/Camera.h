#pragma once
// Cameras draw the scene in order of depth (lower first); each clears by
// its clear flags, draws the renderers whose layer is in its culling mask,
// calls its post-render hooks, then its image effects. The screen's 2D
// overlay is drawn after every camera.
//
// Template form:
//   {"type": "engine.Camera", "orthographic": true, "orthographicSize": 8,
//    "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 60, "depth": 0,
//    "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.12, 0.16, 1],
//    "cullingMask": -1, "rect": [0, 0, 1, 1]}
// clearFlags: "Skybox" (drawn as the background colour), "SolidColor",
// "Depth", "Nothing". cullingMask is a layer bit set (-1 all layers). rect
// is the viewport as fractions of the target. The main camera is the first
// enabled camera whose object is tagged "MainCamera".
// A UI camera for 3D parts of screens: orthographic, "clearFlags": "Depth",
// cullingMask of the UI layer only (e.g. 32 for layer 5), depth above the
// world camera; the widget layer's 2D overlay needs no camera.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;
    Rect rect{0, 0, 1, 1};
    // Draw into this target instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    static Camera* Main();
    // Enabled cameras of live, active objects in drawing order.
    static std::vector<Camera*> AllCameras();

    // Pixel rectangle on its target (origin bottom-left).
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;  // the view matrix (no scale)
    Matrix4x4 ProjectionMatrix() const;

    // Screen points are pixels with the origin bottom-left; z is the
    // distance in world units in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    bool ShouldRender() const;
    static const std::vector<Camera*>& Registry();

private:
    size_t registryIndex_;
};

// Mixed into a component on a camera's object: called after that camera
// drew its scene, before its image effects. Graphics::DrawLines draws with
// this camera's view while it runs.
class PostRenderHook {
public:
    virtual ~PostRenderHook() = default;
    virtual void OnPostRender(Camera& camera) = 0;
};

// Post-processing on a camera: once the camera has drawn, each enabled
// effect (in component order) gets the picture so far in `source` and must
// write the result to `destination` (nullptr: the camera's final target),
// typically with Graphics::Blit.
class ImageEffect : public Component {
public:
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

// Drawing calls for post-render hooks and image effects.
class Graphics {
public:
    // Draws `source` over `destination` (nullptr: the current camera's
    // final target) through the material (its "_MainTex" is set to the
    // source); without a material the picture is copied.
    static void Blit(RenderTexture* source, RenderTexture* destination, class Material* material = nullptr);
    // Line segments (pairs of world points) in the current camera's view;
    // only while a post-render hook runs.
    static void DrawLines(const std::vector<Vector3>& pointPairs, const class Material& material, Color color);
};

}  // namespace engine
