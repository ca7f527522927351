/*
 * Keeps the registry of enabled UI roots, fits each root to the screen, and converts between a
 * widget's local rect and screen pixels. Fit writes the root's position and scale into its
 * transform, and the widget conversions then read them back through TransformPoint, so a root has
 * to be fitted before corners or hit tests mean screen pixels.
 */
#include "engine/widgets/Widget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Ref<UIRoot>>& Roots() {
    static std::vector<Ref<UIRoot>> roots;
    return roots;
}
}  // namespace

float UIRoot::Scale() const {
    // A 1920x1080 screen with a reference of 720 gives 1.5, hence a virtual size of 1280x720. A
    // non-positive reference or screen side gives 1, so VirtualSize never divides by zero.
    float shortSide = std::min(screen_.x, screen_.y);
    return referenceShortSide > 0 && shortSide > 0 ? shortSide / static_cast<float>(referenceShortSide) : 1.f;
}

Vector2 UIRoot::VirtualSize() const { return screen_ / Scale(); }

void UIRoot::Fit(Vector2 screen) {
    // An empty screen size is ignored and the last usable one stays in force.
    if (screen.x > 0 && screen.y > 0) screen_ = screen;
    float s = Scale();
    Transform* t = GetTransform();
    Vector3 pos{screen_.x * 0.5f, screen_.y * 0.5f, 0};
    if (!(t->LocalPosition() == pos)) t->SetLocalPosition(pos);
    Vector3 scale{s, s, 1};
    if (!(t->LocalScale() == scale)) t->SetLocalScale(scale);
}

UIRoot* UIRoot::FindFor(const Transform* t) {
    for (; t; t = t->Parent())
        if (auto* r = t->Owner()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

std::vector<UIRoot*> UIRoot::ActiveRoots() {
    auto& roots = Roots();
    // Drops roots that died while still registered, so the loop below can dereference every entry.
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](const Ref<UIRoot>& r) { return !r; }), roots.end());
    std::vector<UIRoot*> out;
    for (auto& r : roots)
        if (r->IsActiveAndEnabled()) out.push_back(r.Get());
    return out;
}

void UIRoot::OnEnable() {
    auto& roots = Roots();
    // A root is listed once, and enabling it again keeps its place in the order.
    for (auto& r : roots)
        if (r.Get() == this) return;
    roots.emplace_back(this);
}

void UIRoot::OnDisable() {
    auto& roots = Roots();
    roots.erase(std::remove_if(roots.begin(), roots.end(), [this](const Ref<UIRoot>& r) { return !r || r.Get() == this; }),
                roots.end());
}

// A 100x40 widget with pivot (0.5, 0.5) gives {-50, -20, 100, 40}.
Rect Widget::LocalRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }

Vector2 Widget::LocalToScreen(Vector2 local) const {
    Vector3 p = GetTransform()->TransformPoint(Vector3(local.x, local.y, 0));
    return {p.x, p.y};
}

Vector2 Widget::ScreenToLocal(Vector2 screen) const {
    // UI transforms are affine in the screen plane: solve against the rect's
    // projected edges, which also copes with a zero scale (no inverse).
    Rect r = LocalRect();
    Vector2 c[4];
    ScreenCorners(c);
    Vector2 u = c[3] - c[0], v = c[1] - c[0], d = screen - c[0];
    float det = u.x * v.y - u.y * v.x;
    // The projected rect has no area. The NaN result fails every comparison in
    // ContainsScreenPoint, so such a widget is never hit.
    if (std::fabs(det) < 1e-9f) return {std::nanf(""), std::nanf("")};
    // Cramer's rule: a and b are the fractions along the bottom and left edges, 0..1 inside the
    // rect.
    float a = (d.x * v.y - d.y * v.x) / det;
    float b = (u.x * d.y - u.y * d.x) / det;
    return {r.x + a * r.width, r.y + b * r.height};
}

void Widget::ScreenCorners(Vector2 out[4]) const {
    Rect r = LocalRect();
    out[0] = LocalToScreen({r.x, r.y});
    out[1] = LocalToScreen({r.x, r.y + r.height});
    out[2] = LocalToScreen({r.x + r.width, r.y + r.height});
    out[3] = LocalToScreen({r.x + r.width, r.y});
}

bool Widget::ContainsScreenPoint(Vector2 screen) const {
    Rect r = LocalRect();
    Vector2 p = ScreenToLocal(screen);
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Color Widget::DrawColor(float alphaMul) const {
    Color c = color * tint_;
    c.a *= alphaMul;
    return c;
}

}  // namespace engine
