/*
 * Computes local positions for grid children and anchored objects. A grid places its children when
 * Reposition is called, while an anchor converts its target's screen rect into the parent's space
 * on each Apply and may also resize its own widget. Both write positions relative to the parent.
 */
#include "engine/widgets/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace engine {

void Grid::Reposition() {
    // Cleared before the early return, so a grid without children also counts as laid out.
    pending_ = false;
    std::vector<Transform*> kids;
    for (Transform* c : GetTransform()->Children())
        if (!hideInactive || c->Owner()->ActiveSelf()) kids.push_back(c);
    // The stable sort keeps children with equal names in their hierarchy order.
    if (sortByName)
        std::stable_sort(kids.begin(), kids.end(),
                         [](Transform* a, Transform* b) { return a->Owner()->Name() < b->Owner()->Name(); });
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int perLine = maxPerLine > 0 ? maxPerLine : n;
    // Rounds up: 7 children at 3 per line need 3 lines.
    int lines = (n + perLine - 1) / perLine;
    int cols = arrangement == Horizontal ? std::min(n, perLine) : lines;
    int rows = arrangement == Horizontal ? lines : std::min(n, perLine);
    float blockW = static_cast<float>(cols - 1) * cellWidth;
    float blockH = static_cast<float>(rows - 1) * cellHeight;
    // The block spans child origins, not cell edges: 3 columns of 200 make it 400 wide, and pivot
    // 0.5 puts the first at -200.
    float x0 = -pivot.x * blockW, y0 = (1 - pivot.y) * blockH;
    for (int i = 0; i < n; ++i) {
        int col = arrangement == Horizontal ? i % perLine : i / perLine;
        int row = arrangement == Horizontal ? i / perLine : i % perLine;
        Vector3 p = kids[static_cast<size_t>(i)]->LocalPosition();
        p.x = x0 + static_cast<float>(col) * cellWidth;
        p.y = y0 - static_cast<float>(row) * cellHeight;
        kids[static_cast<size_t>(i)]->SetLocalPosition(p);
    }
}

namespace {

// The target's rect as world (screen-pixel) corners: bottom-left, top-right.
void TargetCorners(SceneObject* target, const Transform* self, Vector2& bl, Vector2& tr) {
    Widget* w = target ? target->GetComponent<Widget>() : nullptr;
    if (w && !target->GetComponent<UIRoot>()) {
        Vector2 c[4];
        w->ScreenCorners(c);
        bl = c[0];
        tr = c[2];
        return;
    }
    // Without a UI root the screen size falls back to zero, so the target rect collapses to the
    // origin.
    UIRoot* root = UIRoot::FindFor(target ? target->GetTransform() : self);
    Vector2 screen = root ? root->VirtualSize() * root->Scale() : Vector2{0, 0};
    bl = {0, 0};
    tr = screen;
}

}  // namespace

void Anchor::Apply() {
    Transform* t = GetTransform();
    Vector2 bl, tr;
    TargetCorners(target.Get(), t, bl, tr);
    Transform* parent = t->Parent();
    auto toParent = [parent](Vector2 p) {
        Vector3 v = parent ? parent->InverseTransformPoint(Vector3(p.x, p.y, 0)) : Vector3(p.x, p.y, 0);
        return Vector2{v.x, v.y};
    };
    Vector2 a = toParent(bl), b = toParent(tr);
    // A mirrored or rotated parent can swap the corners, so they are ordered again after the
    // conversion.
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vector3 pos = t->LocalPosition();
    pos.x = lo.x + (hi.x - lo.x) * side.x + offset.x;
    pos.y = lo.y + (hi.y - lo.y) * side.y + offset.y;
    Widget* w = GetComponent<Widget>();
    if (w && stretch != None) {
        // Sizes are in the object's own units; assume an unrotated chain.
        Vector3 s = t->LocalScale();
        // A zero scale is treated as 1 to avoid dividing by zero.
        float sx = s.x != 0 ? s.x : 1.f, sy = s.y != 0 ? s.y : 1.f;
        if (stretch & Horizontal) {
            float l = lo.x + padding.x, r = hi.x - padding.z;
            w->width = std::max(0.f, (r - l) / sx);
            // Replaces the side and offset result: a span from 10 to 210 with pivot 0.5 puts the
            // origin at 110.
            pos.x = l + w->pivot.x * (r - l);
        }
        if (stretch & Vertical) {
            float bo = lo.y + padding.y, to = hi.y - padding.w;
            w->height = std::max(0.f, (to - bo) / sy);
            pos.y = bo + w->pivot.y * (to - bo);
        }
    }
    if (!(t->LocalPosition() == pos)) t->SetLocalPosition(pos);
}

// Reuses an existing anchor and overwrites its settings. A null target means the screen; a null
// widget gives null.
Anchor* Anchor::StretchTo(Widget* widget, SceneObject* target) {
    if (!widget) return nullptr;
    Anchor* a = widget->GetComponent<Anchor>();
    if (!a) a = widget->Owner()->AddComponent<Anchor>();
    a->target = Ref<SceneObject>(target);
    a->stretch = Both;
    a->side = {0.5f, 0.5f};
    a->offset = {};
    a->padding = {};
    a->Apply();
    return a;
}

}  // namespace engine
