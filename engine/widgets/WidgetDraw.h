#pragma once
// Appends widget geometry to a DrawList2D, merging consecutive quads that
// share a texture and a clip rect into one command. Points are screen
// pixels (origin bottom-left); colours straight RGBA.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>

namespace engine {

// 0xAABBGGRR, red in the low byte, components clamped to 0..1.
uint32_t PackColor(Color c);

class QuadBatcher {
public:
    explicit QuadBatcher(DrawList2D& list) : list_(list) {}

    // The clip rect for the following geometry (width <= 0: none).
    void SetClip(const Rect& clip) { clip_ = clip; }
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(TextureHandle texture, const Vector2 pos[4], const Vector2 uv[4], uint32_t rgba);
    // A convex polygon drawn as a fan from its first point.
    void AddFan(TextureHandle texture, const Vector2* pos, const Vector2* uv, int count, uint32_t rgba);

private:
    DrawCmd2D& CommandFor(TextureHandle texture);
    DrawList2D& list_;
    Rect clip_;
};

}  // namespace engine
