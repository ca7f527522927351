/*
 * Turns a box's colour into stripe widths, draws those as a small cut-out texture and shows it on
 * a cube around the box. Attach builds the cube once, hidden; LateUpdate then polls the option and
 * the box's colour, and SetColor fetches a texture only when the widths change. Boxes with equal
 * widths share one texture through a cache.
 */
#include "controls/puzzles/ColorBoxPattern.h"

#include "controls/puzzles/ColorBox_Control.h"

#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace pellum::levelmaker {

namespace {

// Maps 40..255 linearly onto 2..5 and anything dimmer to 0: 39 gives 0, 40 gives 2, 128 gives 3
// and 255 gives 5.
int Width(uint8_t channel) {
    if (channel < ColorBoxPattern::kMinChannel) return 0;
    const float share = static_cast<float>(channel - ColorBoxPattern::kMinChannel) /
                        static_cast<float>(255 - ColorBoxPattern::kMinChannel);
    return 2 + static_cast<int>(std::lround(3.f * share));
}

// Distance from the middle of a stripe, for stripes kPeriod apart whose
// middles sit half a period in from the face's corner.
int FromMiddle(int coordinate) {
    const int p = ColorBoxPattern::kPeriod;
    // The second modulo keeps the result positive for coordinates left of the first middle: 0
    // gives 8, the farthest possible, and 8 gives 0.
    const int d = ((coordinate - p / 2) % p + p) % p;
    return std::min(d, p - d);
}

bool OnStripe(int coordinate, int width) { return width > 0 && 2 * FromMiddle(coordinate) < width; }

// Dots sit in the middle of the gaps between stripes (on the period's
// corners), `width` across.
bool OnDot(int x, int y, int width) {
    if (width <= 0) return false;
    const int p = ColorBoxPattern::kPeriod;
    const auto off = [p](int c) {
        const int d = ((c % p) + p) % p;
        return std::min(d, p - d);
    };
    const float dx = static_cast<float>(off(x)) + 0.5f, dy = static_cast<float>(off(y)) + 0.5f;
    const float r = static_cast<float>(width) * 0.5f + 0.5f;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace

ColorBoxPattern::Stripes ColorBoxPattern::StripesOf(engine::Color32 c) {
    Stripes s;
    s.red = Width(c.r);
    s.green = Width(c.g);
    s.blue = Width(c.b);
    // Green weighs most: pure green reaches 0.72 and gets dark marks, pure red 0.21 and pure blue
    // 0.07 get light ones.
    const float luminance = (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.f;
    s.darkLines = luminance > 0.5f;
    return s;
}

std::shared_ptr<engine::Texture2D> ColorBoxPattern::TextureOf(const Stripes& s) {
    using Key = std::tuple<int, int, int, bool>;
    // Weak entries let a texture go once no material uses it; the next request then draws it anew.
    static std::map<Key, std::weak_ptr<engine::Texture2D>> cache;
    const Key key{s.red, s.green, s.blue, s.darkLines};
    if (auto t = cache[key].lock()) return t;
    const std::array<uint8_t, 3> ink = s.darkLines ? std::array<uint8_t, 3>{22, 22, 28} : std::array<uint8_t, 3>{246, 244, 236};
    // Starts fully transparent, so only marked texels need writing and the cutout shader drops the
    // rest.
    std::vector<uint8_t> px(static_cast<size_t>(kSize * kSize * 4), 0);
    // A green width of 0 must stay 0 when dots are widened by 2, or boxes without green would show
    // dots. A blue width of 5 becomes a run of 7 texels along x.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A diagonal stripe's width across it is its run along x over sqrt 2.
            const bool on = OnStripe(x, s.red) || OnDot(x, y, s.green > 0 ? s.green + 2 : 0) ||
                            OnStripe(x + y, static_cast<int>(std::lround(s.blue * 1.41421f)));
            if (!on) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
            p[0] = ink[0];
            p[1] = ink[1];
            p[2] = ink[2];
            p[3] = 255;
        }
    auto t = engine::Texture2D::Create(kSize, kSize, px.data());
    t->name = "ColorBoxPattern";
    cache[key] = t;
    return t;
}

bool ColorBoxPattern::Wanted() { return orvane::indiegame::PlayerSettings::Current().colourBlindAid; }

// Can be called repeatedly: the component is reused and the cube built once. If the body was
// missing at first, a later call with one still builds it.
ColorBoxPattern* ColorBoxPattern::Attach(engine::SceneObject* box, engine::Transform* body) {
    if (!box) return nullptr;
    auto* p = box->GetComponent<ColorBoxPattern>();
    if (!p) p = box->AddComponent<ColorBoxPattern>();
    if (!p->obj_ && body) p->Build(body);
    return p;
}

void ColorBoxPattern::Build(engine::Transform* body) {
    engine::SceneObject* o = engine::SceneObject::Create(kChild);
    o->GetTransform()->SetParent(body, false);
    // Scaling by 1.012 moves each face outwards by 0.6% of the body's size, so the two surfaces do
    // not coincide and flicker.
    o->GetTransform()->SetLocalScale({kLift, kLift, kLift});
    o->SetLayer(body->Owner()->Layer());
    o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Cube");
    mat_ = engine::Material::Create("Unlit/Transparent Cutout");
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat_);
    o->SetActive(false);
    obj_ = o;
    // The new material has no texture yet. Without this, a colour whose widths equal the stored
    // ones would be skipped and leave it blank.
    textured_ = false;
}

void ColorBoxPattern::SetColor(engine::Color32 c) {
    const Stripes s = StripesOf(c);
    if (textured_ && s == stripes_) return;
    // Stored even without a material, so Current() is right for a box that has no body.
    stripes_ = s;
    if (!mat_) return;
    mat_->SetMainTexture(TextureOf(s));
    textured_ = true;
}

bool ColorBoxPattern::Shown() const { return obj_ && obj_->ActiveSelf(); }

void ColorBoxPattern::LateUpdate() {
    engine::SceneObject* o = obj_.Get();
    if (!o) return;
    const bool wanted = Wanted();
    // The colour is brought up to date before the cube is switched on, so it does not appear with
    // an outdated pattern.
    if (wanted)
        if (auto* box = GetComponent<ColorBox_Control>()) SetColor(box->color);
    if (o->ActiveSelf() != wanted) o->SetActive(wanted);
}

void ColorBoxPattern::OnDestroy() {
    // The cube hangs below the body, not below this component, so it is removed explicitly; the
    // reference is empty if it has already gone.
    if (engine::SceneObject* o = obj_.Get()) engine::SceneObject::Destroy(o);
    obj_.Reset();
}

}  // namespace pellum::levelmaker
