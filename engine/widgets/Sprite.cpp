/*
 * Turns a widget's rect into quads or a triangle fan for the batcher, drawn whole, as a nine-slice
 * or partly filled. Fill first asks CurrentTexture for the image, which is loaded when first
 * needed and kept until the path changes. Shapes are worked out in local units and pass through
 * LocalToScreen last. UvAt ties each point of a partial fill to its place in uvRect, so the
 * picture is uncovered rather than squeezed.
 */
#include "engine/widgets/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/widgets/WidgetDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

std::shared_ptr<Texture2D> Sprite::CurrentTexture() const {
    if (override_) return override_;
    if (texture.empty()) return nullptr;
    // The path is recorded before the load, so a missing file is tried once and not on every draw;
    // a changed path triggers another load.
    if (loadedPath_ != texture) {
        loadedPath_ = texture;
        loaded_ = Texture2D::Load(texture);
        if (!loaded_ && !warned_) {
            warned_ = true;
            Log::Warning("UI texture \"" + texture + "\" not found (on " + Owner()->Name() + "); drawn as a plain rect");
        }
    }
    return loaded_;
}

namespace {

// Maps a point of the local rect to its texture coordinate.
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
    // A flat rect gives 0 here instead of a division by zero.
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

}  // namespace

void Sprite::Fill(QuadBatcher& out, float alphaMul, float uiScale) const {
    auto tex = CurrentTexture();
    TextureHandle h = tex ? tex->Handle() : TextureHandle{};
    uint32_t rgba = PackColor(DrawColor(alphaMul));
    Rect r = LocalRect();
    auto quad = [&](Rect part, Rect partUv) {
        if (part.width <= 0 || part.height <= 0) return;
        Vector2 pos[4] = {LocalToScreen({part.x, part.y}), LocalToScreen({part.x, part.y + part.height}),
                          LocalToScreen({part.x + part.width, part.y + part.height}),
                          LocalToScreen({part.x + part.width, part.y})};
        Vector2 uv[4] = {{partUv.x, partUv.y},
                         {partUv.x, partUv.y + partUv.height},
                         {partUv.x + partUv.width, partUv.y + partUv.height},
                         {partUv.x + partUv.width, partUv.y}};
        out.AddQuad(h, pos, uv, rgba);
    };
    auto sub = [&](Rect part) {
        Vector2 a = UvAt(r, uvRect, {part.x, part.y});
        Vector2 b = UvAt(r, uvRect, {part.x + part.width, part.y + part.height});
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    };

    // Without a texture there is no size to scale the borders by, so a sliced sprite falls through
    // to the plain quad.
    if (spriteType == Sliced && tex) {
        // Border widths in local units, shrunk when the rect is too small.
        float bl = border.x, bb = border.y, br = border.z, bt = border.w;
        // Borders 8 and 8 on a rect 10 wide give kx = 10 / 16 = 0.625: each is drawn 5 wide and
        // the middle column vanishes. The us and vs below keep the full border, so the corners
        // shrink instead of being cut.
        float kx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1.f;
        float ky = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1.f;
        float xs[4] = {r.x, r.x + bl * kx, r.x + r.width - br * kx, r.x + r.width};
        float ys[4] = {r.y, r.y + bb * ky, r.y + r.height - bt * ky, r.y + r.height};
        float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        float us[4] = {uvRect.x, uvRect.x + bl / tw, uvRect.x + uvRect.width - br / tw, uvRect.x + uvRect.width};
        float vs[4] = {uvRect.y, uvRect.y + bb / th, uvRect.y + uvRect.height - bt / th, uvRect.y + uvRect.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        return;
    }
    if (spriteType != Filled) {
        quad(r, uvRect);
        return;
    }

    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    if (fillDirection == Horizontal) {
        // With width 200, fillAmount 0.25 and invert, the part starts 150 in and is 50 wide, and
        // sub gives it the last quarter of uvRect.
        Rect part{invert ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height};
        quad(part, sub(part));
    } else if (fillDirection == Vertical) {
        Rect part{r.x, invert ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f};
        quad(part, sub(part));
    } else {
        // A fan from the centre along the rect's edge, from 12 o'clock.
        Vector2 c = r.Center();
        float hw = r.width * 0.5f, hh = r.height * 0.5f;
        if (hw <= 0 || hh <= 0) return;
        // Finds where a ray at this angle from 12 o'clock leaves the rect, by the nearer of the
        // two edges it heads for. 1e30 rules out an edge the ray runs parallel to.
        auto edgePoint = [&](float angle) {
            float dx = std::sin(angle) * (invert ? -1.f : 1.f), dy = std::cos(angle);
            float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
            return Vector2{c.x + dx * t, c.y + dy * t};
        };
        // The fan needs a point at each corner it passes, or its rim would cut straight across. On
        // a square with f = 0.25, end is pi / 2 and only the corner at pi / 4 is passed: centre,
        // top middle, corner, side middle.
        float corner = std::atan2(hw, hh);
        const float pi = std::numbers::pi_v<float>;
        float corners[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
        float end = f * 2 * pi;
        std::vector<Vector2> pts{c, edgePoint(0)};
        for (float a : corners)
            if (a < end) pts.push_back(edgePoint(a));
        pts.push_back(edgePoint(end));
        std::vector<Vector2> pos, uv;
        for (Vector2 p : pts) {
            pos.push_back(LocalToScreen(p));
            uv.push_back(UvAt(r, uvRect, p));
        }
        if (invert) {  // keep a consistent winding for the fan
            std::reverse(pos.begin() + 1, pos.end());
            std::reverse(uv.begin() + 1, uv.end());
        }
        out.AddFan(h, pos.data(), uv.data(), static_cast<int>(pos.size()), rgba);
    }
}

}  // namespace engine
