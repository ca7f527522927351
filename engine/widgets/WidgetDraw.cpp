/*
 * Turns quads and convex fans into indexed triangles in a draw list. Geometry joins the last
 * command when texture and clip match and its indices end the list; otherwise a new command
 * starts.
 */
#include "engine/widgets/WidgetDraw.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Color (1, 0.5, 0, 1) packs to 0xFF0080FF, since 0.5 * 255 rounds to 128.
uint32_t PackColor(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

namespace {
bool SameClip(const Rect& a, const Rect& b) {
    // Any width of 0 or less means no clip, whatever the other fields hold.
    if (a.width <= 0 && b.width <= 0) return true;
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

DrawCmd2D& QuadBatcher::CommandFor(TextureHandle texture) {
    auto& cmds = list_.commands;
    if (!cmds.empty()) {
        DrawCmd2D& last = cmds.back();
        // The last condition guards against indices appended to the list by other code, which this
        // command's range would not cover.
        if (last.texture == texture && SameClip(last.clip, clip_) &&
            last.firstIndex + last.indexCount == list_.indices.size())
            return last;
    }
    DrawCmd2D cmd;
    cmd.texture = texture;
    cmd.clip = clip_;
    cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
    cmds.push_back(cmd);
    return cmds.back();
}

void QuadBatcher::AddQuad(TextureHandle texture, const Vector2 pos[4], const Vector2 uv[4], uint32_t rgba) {
    if ((rgba >> 24) == 0) return;
    // Fetched before any index is added, because a new command takes the current index count as
    // its start.
    DrawCmd2D& cmd = CommandFor(texture);
    auto base = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i) list_.vertices.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, rgba});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    cmd.indexCount += 6;
}

void QuadBatcher::AddFan(TextureHandle texture, const Vector2* pos, const Vector2* uv, int count, uint32_t rgba) {
    if (count < 3 || (rgba >> 24) == 0) return;
    DrawCmd2D& cmd = CommandFor(texture);
    auto base = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < count; ++i) list_.vertices.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, rgba});
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, so nine indices.
    for (int i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + static_cast<uint32_t>(i));
        list_.indices.push_back(base + static_cast<uint32_t>(i + 1));
        cmd.indexCount += 3;
    }
}

}  // namespace engine
