/*
 * Turns draw lists into an image in memory that tests can measure. The image starts as one clear
 * colour or as converted bytes, and Draw blends triangles over what pixels_ already holds, in list
 * order, so repeated calls add up. For each covered pixel, Edge supplies three corner weights,
 * which mix the texture coordinates and the unpacked vertex colours before Sample fetches the
 * texel. The queries then read pixels_ through At, which needs coordinates inside the image, so
 * loops over a rect first limit it to the image size.
 */
#include "CpuRaster2D.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace widget_test {

using engine::Color;

CpuRaster2D::CpuRaster2D(int width, int height, Color clear)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, clear) {}

CpuRaster2D CpuRaster2D::FromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    CpuRaster2D r(width, height);
    // The second condition stops at the last whole pixel in rgba: 10 bytes fill pixels 0 and 1,
    // and the rest keep the clear colour.
    for (size_t i = 0; i < r.pixels_.size() && i * 4 + 3 < rgba.size(); ++i)
        r.pixels_[i] = {rgba[i * 4] / 255.f, rgba[i * 4 + 1] / 255.f, rgba[i * 4 + 2] / 255.f, rgba[i * 4 + 3] / 255.f};
    return r;
}

namespace {

// Red sits in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red.
Color Unpack(uint32_t c) {
    return {static_cast<float>(c & 0xFF) / 255.f, static_cast<float>((c >> 8) & 0xFF) / 255.f,
            static_cast<float>((c >> 16) & 0xFF) / 255.f, static_cast<float>((c >> 24) & 0xFF) / 255.f};
}

Color Sample(const engine::Texture2D* t, float u, float v) {
    // White leaves the vertex colour unchanged when multiplied, so untextured commands need no
    // separate path in Draw.
    if (!t || t->Width() == 0 || t->Height() == 0) return Color::White();
    // With 4 texels across, u = 0.5 gives column 2, while u = 1 gives 4 and is clamped to 3.
    // Coordinates outside 0..1 repeat the edge texel.
    int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(t->Width()))), 0, t->Width() - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(t->Height()))), 0, t->Height() - 1);
    const uint8_t* p = t->Pixels().data() + (static_cast<size_t>(y) * t->Width() + x) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Twice the signed area of the triangle a, b, p: (0,0), (4,0), (0,4) gives 16. The sign tells on
// which side of the line a-b the point p lies, and zero means on it.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void CpuRaster2D::Draw(const engine::DrawList2D& list) {
    for (const engine::DrawCmd2D& cmd : list.commands) {
        // The shared pointer keeps the texture alive while this command's triangles sample its
        // pixels.
        std::shared_ptr<engine::Texture2D> tex =
            cmd.texture.id == 0 ? nullptr : engine::Texture2D::FindByHandle(cmd.texture);
        float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(width_), cy1 = static_cast<float>(height_);
        // A clip without a positive width means no clipping, so the whole image stays the limit.
        if (cmd.clip.width > 0) {
            cx0 = std::max(cx0, cmd.clip.x);
            cy0 = std::max(cy0, cmd.clip.y);
            cx1 = std::min(cx1, cmd.clip.x + cmd.clip.width);
            cy1 = std::min(cy1, cmd.clip.y + cmd.clip.height);
        }
        // Testing i + 2 drops an incomplete triangle at the end: 7 indices draw two triangles.
        for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount; i += 3) {
            const auto& a = list.vertices[list.indices[i]];
            const auto& b = list.vertices[list.indices[i + 1]];
            const auto& c = list.vertices[list.indices[i + 2]];
            float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
            // A triangle with almost no area covers nothing, and its weights below would divide by
            // about zero.
            if (std::fabs(area) < 1e-9f) continue;
            // The box only narrows the search. Its clip edges are rounded outwards, and the test
            // on pixel centres decides: a clip starting at x = 10.6 lets column 10 into the box,
            // but its centre 10.5 is skipped.
            int x0 = std::max(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), static_cast<int>(cx0));
            int x1 = std::min(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))), static_cast<int>(std::ceil(cx1)));
            int y0 = std::max(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))), static_cast<int>(cy0));
            int y1 = std::min(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))), static_cast<int>(std::ceil(cy1)));
            for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
                for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    if (px < cx0 || px >= cx1 || py < cy0 || py >= cy1) continue;
                    // Each weight is 1 at its own corner and 0 on the opposite side. Dividing by
                    // the signed area makes inside weights positive for either winding, so
                    // clockwise and anticlockwise triangles both draw.
                    float w0 = Edge(b.x, b.y, c.x, c.y, px, py) / area;
                    float w1 = Edge(c.x, c.y, a.x, a.y, px, py) / area;
                    float w2 = Edge(a.x, a.y, b.x, b.y, px, py) / area;
                    // Top-left-ish rule: include edges once by a tiny bias.
                    if (w0 < -1e-6f || w1 < -1e-6f || w2 < -1e-6f) continue;
                    float u = w0 * a.u + w1 * b.u + w2 * c.u, v = w0 * a.v + w1 * b.v + w2 * c.v;
                    Color vc = Unpack(a.rgba) * w0 + Unpack(b.rgba) * w1 + Unpack(c.rgba) * w2;
                    Color src = Sample(tex.get(), u, v) * vc;
                    Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
                    float sa = std::clamp(src.a, 0.f, 1.f);
                    // Colours are not premultiplied, so they are scaled by alpha here. White at
                    // alpha 0.5 over opaque black gives 0.5 grey, with alpha 0.5 + 1 * 0.5 = 1.
                    dst = {src.r * sa + dst.r * (1 - sa), src.g * sa + dst.g * (1 - sa), src.b * sa + dst.b * (1 - sa),
                           sa + dst.a * (1 - sa)};
                }
        }
    }
}

// Rect edges are cut to whole pixels, the far edge excluded: x = 10.7 with width 5 covers columns
// 10 to 14. Alpha is not compared.
int CpuRaster2D::CountDiffering(const engine::Rect& r, Color bg, float tol) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height_, static_cast<int>(r.y + r.height)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width_, static_cast<int>(r.x + r.width)); ++x) {
            Color c = At(x, y);
            if (std::fabs(c.r - bg.r) > tol || std::fabs(c.g - bg.g) > tol || std::fabs(c.b - bg.b) > tol) ++n;
        }
    return n;
}

Color CpuRaster2D::Mean(const engine::Rect& r) const {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height_, static_cast<int>(r.y + r.height)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width_, static_cast<int>(r.x + r.width)); ++x) {
            sum = sum + At(x, y);
            ++n;
        }
    // A rect that covers no pixel of the image gives all zeros, alpha included, instead of a
    // division by zero.
    return n ? sum * (1.f / static_cast<float>(n)) : sum;
}

engine::Rect CpuRaster2D::InkBounds(Color bg, float tol) const {
    // The bounds start inside out, so the first differing pixel sets all four, and x1 stays -1
    // when there is none.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color c = At(x, y);
            if (std::fabs(c.r - bg.r) > tol || std::fabs(c.g - bg.g) > tol || std::fabs(c.b - bg.b) > tol) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return {};
    // The far bounds are inclusive, hence the + 1: a single pixel at (3, 4) gives {3, 4, 1, 1}.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

bool CpuRaster2D::WritePpm(const char* path) const {
    // Plain PPM is enough for a look at a failure.
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    // PPM stores the top row first while row 0 here is the bottom one, so rows are written from
    // the last down.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            Color c = At(x, y).Clamped();
            unsigned char px[3] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                                   static_cast<unsigned char>(c.b * 255)};
            std::fwrite(px, 1, 3, f);
        }
    std::fclose(f);
    return true;
}

}  // namespace widget_test
