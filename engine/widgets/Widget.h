#pragma once
// The widget layer's building blocks: the UI root, panels and the widget
// base class.
//
// Space: a UIRoot places its object at the centre of the screen and scales
// it so that one local unit is one "virtual pixel"; the screen's shorter
// side is always `referenceShortSide` virtual pixels. Below the root every
// object's world position is therefore in screen pixels (origin
// bottom-left, y up) and local positions are virtual pixels, centred on the
// root. Widgets are drawn only below an active UIRoot.
//
// Draw order: panels by `depth` (ties in hierarchy order), then inside each
// panel its widgets by `depth` (ties in hierarchy order). A widget belongs
// to its nearest panel (on itself or an ancestor); widgets with no panel
// belong to an implicit depth-0 panel of the root. Later drawn = on top =
// hit first.
//
// JSON forms (template components):
//   {"type": "engine.UIRoot", "referenceShortSide": 720}
//   {"type": "engine.Panel", "alpha": 1, "depth": 0,
//    "clipping": false, "clipRect": {"x":-100,"y":-50,"width":200,"height":100}}
//       clipRect is in the panel object's local space; nested panels
//       multiply their alphas and intersect their clips.
//   {"type": "engine.Widget", "width": 100, "height": 40, "pivot": [0.5, 0.5],
//    "depth": 0, "color": [1, 1, 1, 1], "raycastTarget": false}
//       A plain Widget draws nothing: it is a hit area or a layout box.
//       pivot (0..1 each) is the point of the rect at the object's origin.
//       raycastTarget makes the widget catch touches (so they do not reach
//       the game) even without a button; widgets with a button, toggle or
//       touch control on their object catch touches anyway.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

#include <vector>

namespace engine {

class QuadBatcher;

class UIRoot : public Component {
public:
    int referenceShortSide = 720;

    // Screen pixels per virtual pixel for the current screen size.
    float Scale() const;
    // The screen in virtual pixels.
    Vector2 VirtualSize() const;
    // Places the root for `screen` (pixels); the widget system calls it
    // every frame with the current screen size.
    void Fit(Vector2 screen);
    // The nearest UIRoot on `t` or an ancestor, or nullptr.
    static UIRoot* FindFor(const Transform* t);
    // Active and enabled roots, in the order they were enabled.
    static std::vector<UIRoot*> ActiveRoots();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 screen_{1280, 720};
};

class Panel : public Component {
public:
    float alpha = 1;
    int depth = 0;
    bool clipping = false;
    Rect clipRect;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    int Depth() const { return depth; }
    void SetDepth(int d) { depth = d; }
    // Alpha times the ancestors' panel alphas, as of the last layout pass.
    float FinalAlpha() const { return finalAlpha_; }

private:
    friend class WidgetSystem;
    float finalAlpha_ = 1;
};

class Widget : public Component {
public:
    float width = 100;
    float height = 100;
    Vector2 pivot{0.5f, 0.5f};
    int depth = 0;
    Color color = Color::White();
    bool raycastTarget = false;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    int Depth() const { return depth; }
    void SetDepth(int d) { depth = d; }
    void SetSize(float w, float h) { width = w; height = h; }
    // A multiplier applied when drawing (buttons tint their target with
    // it, so tweens of `color` and state colours do not fight).
    void SetTint(Color c) { tint_ = c; }
    Color Tint() const { return tint_; }

    // The rect in local space (virtual pixels, pivot at the origin).
    Rect LocalRect() const;
    // Rect corners in screen pixels: bottom-left, top-left, top-right,
    // bottom-right.
    void ScreenCorners(Vector2 out[4]) const;
    Vector2 LocalToScreen(Vector2 local) const;
    Vector2 ScreenToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Layout hook, before anchors and drawing (labels measure their text
    // here). `uiScale` is the root's screen pixels per virtual pixel.
    virtual void PrepareLayout(float uiScale) {}
    // Appends the widget's geometry; `alphaMul` is the panel's final alpha.
    virtual void Fill(QuadBatcher& out, float alphaMul, float uiScale) const {}

protected:
    // Final draw colour: color x tint x alphaMul.
    Color DrawColor(float alphaMul) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
