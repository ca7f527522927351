/*
 * Turns the editor's current state into lists of points, two per line segment, and passes each
 * list to Graphics::DrawLines in a single colour. The helpers only append to a list; OnPostRender
 * decides what is drawn, first the other items' paths, then the selected item's box, path and
 * point marks. Nothing but the material is kept between frames, so changes to items show at the
 * next render.
 */
#include "editor/EditorGizmos.h"

#include "editor/LevelEditor.h"
#include "editor/LevelItem.h"
#include "editor/LevelMaker.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/IIParam_Move.h"

#include <vector>

namespace pellum::levelmaker {

namespace {

using engine::Vector3;

// Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i + 4
// is above corner i. The 12 edges append 24 points.
void BoxLines(const engine::Bounds& b, std::vector<Vector3>& out) {
    const Vector3 lo = b.Min(), hi = b.Max();
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                          {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& k : e) {
        out.push_back(c[k[0]]);
        out.push_back(c[k[1]]);
    }
}

void Cross(Vector3 p, float r, std::vector<Vector3>& out) {
    out.insert(out.end(), {p + Vector3{-r, 0, 0}, p + Vector3{r, 0, 0}, p + Vector3{0, 0, -r}, p + Vector3{0, 0, r},
                           p, p + Vector3{0, 2 * r, 0}});
}

// Paths lie on the floor: drawn a little above it so the floor and rugs
// do not hide them.
constexpr float kLift = 0.06f;

// Three points give two segments, so four entries; none or one gives nothing.
void PathLines(const std::vector<Vector3>& pts, std::vector<Vector3>& out) {
    for (size_t i = 1; i < pts.size(); ++i) {
        out.push_back(pts[i - 1] + Vector3{0, kLift, 0});
        out.push_back(pts[i] + Vector3{0, kLift, 0});
    }
}

}  // namespace

void EditorGizmos::OnPostRender(engine::Camera&) {
    LevelEditor* e = editor.Get();
    if (!e || !e->maker) return;
    if (!lineMaterial_) {
        lineMaterial_ = engine::Material::Create("Particles/Alpha Blended");
        lineMaterial_->dontSave = true;
    }
    LevelItem* sel = e->Selected();
    for (auto& r : e->maker->_scenceInteractList) {
        // The selected item is skipped because its path is drawn below in its own colours.
        if (!r || r.Get() == sel || !r->enableDrawLine || !r->enableMove) continue;
        std::vector<Vector3> lines;
        PathLines(r->LocalPoints(), lines);
        const engine::Color32 c = r->pathColor;
        if (!lines.empty()) engine::Graphics::DrawLines(lines, *lineMaterial_, {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
    }
    if (!sel) return;
    std::vector<Vector3> box;
    BoxLines(LevelEditor::ItemBounds(sel), box);
    engine::Graphics::DrawLines(box, *lineMaterial_, {1.f, 0.85f, 0.2f, 1});
    if (!sel->pathVisible()) return;
    const std::vector<Vector3> pts = sel->LocalPoints();
    std::vector<Vector3> path, marks, chosen;
    if (pts.size() > 1) PathLines(pts, path);
    // Cross adds no lift, so it is added here to match PathLines. Chosen and other points need
    // separate lists for their colours; a negative SelectedPoint matches none.
    for (size_t i = 0; i < pts.size(); ++i) Cross(pts[i] + Vector3{0, kLift, 0}, 0.25f, static_cast<int>(i) == e->SelectedPoint() ? chosen : marks);
    if (!path.empty()) engine::Graphics::DrawLines(path, *lineMaterial_, {0.1f, 0.35f, 1.f, 1});
    if (!marks.empty()) engine::Graphics::DrawLines(marks, *lineMaterial_, {0.1f, 0.35f, 1.f, 1});
    if (!chosen.empty()) engine::Graphics::DrawLines(chosen, *lineMaterial_, {1, 1, 1, 1});
}

}  // namespace pellum::levelmaker
