/*
 * Keeps a process-wide list of existing cameras and converts points between world, viewport and
 * pixel space. Construction and destruction maintain the list, and the lookups filter it through
 * ShouldRender. The conversions rest on PixelRect, which gives the aspect ratio used by the
 * projection and by the way back to world space. The screen-space functions only rescale between
 * pixels and viewport fractions and leave the rest to their viewport counterparts.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() {
    registryIndex_ = Cameras().size();
    Cameras().push_back(this);
}

// Removes in constant time by moving the last camera into the freed slot and updating its index.
// Destroying B in {A, B, C} leaves {A, C} with C at index 1, so the list does not keep creation
// order.
Camera::~Camera() {
    auto& r = Cameras();
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<Camera*>& Camera::Registry() { return Cameras(); }

bool Camera::ShouldRender() const {
    if (!IsAlive() || !Enabled() || !Owner() || !Owner()->ActiveInHierarchy()) return false;
    // The scene is taken from the root object. A camera without a scene still renders; one in an
    // asset scene does not.
    Scene* s = GetTransform()->Root()->Owner()->GetScene();
    return !s || !s->IsAssetScene();
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras())
        if (c->ShouldRender()) out.push_back(c);
    // Equal depths keep creation order (instance ids grow).
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The lowest instance id wins, since list order changes on removal. Depth plays no part.
    for (Camera* c : Cameras())
        if (c->ShouldRender() && c->Owner()->CompareTag("MainCamera"))
            if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
    return best;
}

Rect Camera::PixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    Rect r = rect;
    // Clamps the edges, not the size, so a rect partly off the target keeps just its visible part:
    // x = -0.25 with width 0.5 on a 1280 pixel target gives 0 to 0.25, or 320 pixels.
    float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
    float x1 = std::clamp(r.x + r.width, 0.f, 1.f), y1 = std::clamp(r.y + r.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // An empty rectangle yields 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // Keeps near above zero and far beyond near, so the projection has a depth range that is not
    // empty.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    float a = Aspect();
    if (orthographic) return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-2f, 179.f), a, n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4(v, 1.f);
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // z is the view-space distance, not clip depth, which is the form ViewportToWorldPoint expects
    // back.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = PixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    float a = Aspect();
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * a, ny * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1. With a 60 degree field of view it is about 0.577, so
        // at z = 10 the top edge lies 5.77 units above the centre.
        float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        local = {nx * vp.z * t * a, ny * vp.z * t, vp.z};
    }
    const Transform* tr = GetTransform();
    return tr->Position() + tr->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = PixelRect();
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    return ViewportToWorldPoint({(s.x - r.x) / w, (s.y - r.y) / h, s.z});
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 a = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(a, GetTransform()->Forward());
    // A second point one unit deeper at the same viewport position gives the perspective
    // direction. Orthographic rays are all parallel to the camera's forward axis.
    Vector3 b = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    Rect r = PixelRect();
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    // The input z is ignored: the ray starts at the near plane whatever depth is passed.
    return ViewportPointToRay({(s.x - r.x) / w, (s.y - r.y) / h, 0});
}

}  // namespace engine
