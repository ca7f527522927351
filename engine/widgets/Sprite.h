#pragma once
// Image widgets: a texture (or plain colour) drawn into the widget rect.
//
// JSON form (plus the Widget fields):
//   {"type": "engine.Sprite", "texture": "UI/Joystick",
//    "uvRect": {"x":0,"y":0,"width":1,"height":1},
//    "spriteType": 0, "border": [8, 8, 8, 8],
//    "fillDirection": 0, "fillAmount": 1, "invert": false}
//   texture: a resource path of a .png (empty: a plain colour rect);
//            uvRect picks a part of it (0..1, origin bottom-left).
//   spriteType: 0 Simple, 1 Sliced (nine-slice: border = left, bottom,
//            right, top in texture pixels, drawn 1 virtual pixel each),
//            2 Filled.
//   fillDirection (Filled): 0 Horizontal (from the left; invert: from the
//            right), 1 Vertical (from the bottom; invert: from the top),
//            2 Radial360 (clockwise from 12 o'clock; invert: anticlockwise).
//   fillAmount 0..1.
//   {"type": "engine.TextureWidget", ...the same fields...}
//       the "texture widget" of screens (full-screen backgrounds, logos).
// A texture that cannot be loaded logs a warning once and draws as a
// plain colour rect.
#include "engine/math/Vector.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Widget {
public:
    enum Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum FillDirection { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string texture;
    Rect uvRect{0, 0, 1, 1};
    int spriteType = Simple;
    Vector4 border;
    int fillDirection = Horizontal;
    float fillAmount = 1;
    bool invert = false;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = f; }
    // Draws this texture instead of the `texture` path (nullptr: back to the path).
    void SetTexture(std::shared_ptr<Texture2D> tex) { override_ = std::move(tex); }
    std::shared_ptr<Texture2D> CurrentTexture() const;

    void Fill(QuadBatcher& out, float alphaMul, float uiScale) const override;

private:
    std::shared_ptr<Texture2D> override_;
    mutable std::shared_ptr<Texture2D> loaded_;
    mutable std::string loadedPath_;
    mutable bool warned_ = false;
};

class TextureWidget : public Sprite {};

}  // namespace engine
