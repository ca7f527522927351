#pragma once
// Screen-space drawing shared by the widget layer (which fills it) and the
// renderer backends (which draw it after the 3D scene). Coordinates are
// pixels with the origin at the bottom-left, y up; colours are straight
// (not premultiplied) RGBA, blended with source alpha.
#include "engine/math/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

// Names a texture owned by the renderer; 0 is a 1x1 white texture.
struct TextureHandle {
    uint32_t id = 0;
    bool operator==(const TextureHandle&) const = default;
};

struct Vertex2D {
    float x, y;
    float u, v;
    uint32_t rgba;  // 0xAABBGGRR little-endian: r in the low byte
};

struct DrawCmd2D {
    TextureHandle texture;
    Rect clip;              // pixels; width <= 0 means no clipping
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> commands;
    void Clear() { vertices.clear(); indices.clear(); commands.clear(); }
};

}  // namespace engine
