// Keyboard and pad focus of the widget system (see WidgetSystem.h).
#include "engine/widgets/WidgetSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Panels at or below this alpha contribute no focus stops, so the focus cannot land on something
// that has faded out.
constexpr float kInvisible = 0.001f;
// Two thresholds keep one push from counting twice: a stick wavering between 0.5 and 0.65 gives a
// single step, because it must fall to 0.3 before the next push counts.
constexpr float kStickPress = 0.6f, kStickRelease = 0.3f;

// Both outputs are written even for other keys, which leave them at zero and return false.
// Positive dy is up, matching screen pixels with their origin at the bottom left.
bool NavDirection(const std::string& k, int& dx, int& dy) {
    dx = dy = 0;
    if (k == "Up" || k == "pad:dpup") dy = 1;
    else if (k == "Down" || k == "pad:dpdown") dy = -1;
    else if (k == "Left" || k == "pad:dpleft") dx = -1;
    else if (k == "Right" || k == "pad:dpright") dx = 1;
    return dx != 0 || dy != 0;
}

bool IsActivateKey(const std::string& k) { return k == "Return" || k == "Space" || k == "Keypad Enter" || k == "pad:a"; }

// 0: not a focus stop; 1: taps (buttons, toggles, pop-up lists); 2: slider.
int FocusRole(SceneObject* o) {
    int role = 0;
    for (auto& c : o->Components()) {
        Component* comp = c.get();
        if (!comp->IsAlive() || !comp->Enabled()) continue;
        if (auto* b = dynamic_cast<Button*>(comp)) {
            // One disabled or non-navigable button vetoes the whole object, even when a slider was
            // found before it.
            if (!b->isEnabled || !b->navigable) return 0;
            role = std::max(role, 1);
        } else if (dynamic_cast<Slider*>(comp)) {
            // The slider role wins whatever the component order, since the max with 1 in the other
            // branches cannot lower a 2.
            role = 2;
        } else if (dynamic_cast<Toggle*>(comp) || dynamic_cast<PopupList*>(comp)) {
            role = std::max(role, 1);
        }
    }
    return role;
}

// Climbs until the parent is a UI root or there is none. In root > Menu > Row > Button, both the
// button and the row give Menu, so widgets of one screen compare equal by this object.
SceneObject* ScreenOf(SceneObject* o) {
    Transform* t = o->GetTransform();
    while (t->Parent() && !t->Parent()->Owner()->GetComponent<UIRoot>()) t = t->Parent();
    return t->Owner();
}

// Searches depth first and skips inactive branches, so a hidden joystick does not mark its screen
// as the in-game controls.
bool HasActiveJoystick(SceneObject* o) {
    if (!o->ActiveInHierarchy()) return false;
    if (auto* j = o->GetComponent<Joystick>(); j && j->IsActiveAndEnabled()) return true;
    for (Transform* ch : o->GetTransform()->Children())
        if (HasActiveJoystick(ch->Owner())) return true;
    return false;
}

Vector2 Centre(const Widget* w) { return w->LocalToScreen(w->LocalRect().Center()); }

// A widget's extent on the screen, pixels.
struct Extent {
    float x0, y0, x1, y1;
};
// Takes the minimum and maximum over the four corners, so a rotated widget is measured by its
// upright bounding box.
Extent ExtentOf(const Widget* w) {
    Vector2 c[4];
    w->ScreenCorners(c);
    Extent e{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) {
        e.x0 = std::min(e.x0, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.x1 = std::max(e.x1, p.x);
        e.y1 = std::max(e.y1, p.y);
    }
    return e;
}
// The empty space between the spans [a0, a1] and [b0, b1] (0 when they overlap).
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.f, b0 - a1, a0 - b1}); }

}  // namespace

// Null while the highlight is hidden, although focused_ still remembers the stop for the next key
// press.
SceneObject* WidgetSystem::FocusedObject() {
    WidgetSystem* s = Current();
    return s && s->focusVisible_ ? s->focused_.Get() : nullptr;
}

// Recording the screen along with the object keeps ProcessFocus from taking this for a new screen
// and jumping to its first stop. Null forgets the object and hides the highlight but leaves
// focusScreen_ alone.
void WidgetSystem::SetFocus(SceneObject* obj) {
    WidgetSystem* s = Current();
    if (!s) return;
    s->focused_ = Ref<SceneObject>(obj);
    s->focusVisible_ = obj != nullptr;
    if (obj) s->focusScreen_ = Ref<SceneObject>(ScreenOf(obj));
}

// Collects the eligible widgets of all panels first, then keeps the stops of one screen, sorted by
// order. The result is empty when each screen with stops also holds an active joystick.
std::vector<WidgetSystem::FocusStop> WidgetSystem::FocusStops() const {
    std::vector<FocusStop> all;
    const Vector2 screen = Input::ScreenSize();
    for (const Item& it : items_) {
        Widget* w = it.widget.Get();
        if (!w || !it.hittable || !w->Owner()->ActiveInHierarchy()) continue;
        if (panels_[static_cast<size_t>(it.panel)].alpha <= kInvisible) continue;
        SceneObject* o = w->Owner();
        const int role = FocusRole(o);
        if (role == 0) continue;
        // Full-screen hit areas (backdrops, "tap anywhere") are no stops.
        Vector2 c[4];
        w->ScreenCorners(c);
        // Both axes must reach 90 percent: on a 1000 x 500 screen a 950 x 460 widget is dropped,
        // while a 950 x 100 row remains a stop.
        if (std::fabs(c[2].x - c[0].x) >= 0.9f * screen.x && std::fabs(c[2].y - c[0].y) >= 0.9f * screen.y) continue;
        // An object with several widgets becomes one stop, represented by its first widget that
        // passed the tests above.
        if (std::any_of(all.begin(), all.end(), [o](const FocusStop& s) { return s.object.Get() == o; })) continue;
        all.push_back({Ref<SceneObject>(o), Ref<Widget>(w), role, it.order});
    }
    // The topmost screen that has stops and is not the in-game controls.
    SceneObject* top = nullptr;
    for (auto it = all.rbegin(); it != all.rend() && !top; ++it) {
        SceneObject* s = ScreenOf(it->object.Get());
        if (!HasActiveJoystick(s)) top = s;
    }
    std::vector<FocusStop> out;
    for (FocusStop& s : all)
        if (top && ScreenOf(s.object.Get()) == top) out.push_back(std::move(s));
    std::sort(out.begin(), out.end(), [](const FocusStop& a, const FocusStop& b) { return a.order < b.order; });
    return out;
}

// Only focused_ changes here. With nothing in the given direction the focus stays put; it does not
// wrap round.
void WidgetSystem::MoveFocus(const std::vector<FocusStop>& stops, int dx, int dy) {
    const FocusStop* from = nullptr;
    for (const FocusStop& s : stops)
        if (s.object.Get() == focused_.Get()) from = &s;
    if (!from || !from->widget) return;
    // Candidates lie beyond the focused stop's centre in the direction. The
    // nearest is measured edge to edge, so a wide row next to a wide row
    // beats a small widget whose centre happens to be closer: the gap along
    // the direction plus twice the gap across it; centres break ties.
    const Vector2 c = Centre(from->widget.Get()), d{static_cast<float>(dx), static_cast<float>(dy)};
    const Extent a = ExtentOf(from->widget.Get());
    const bool horizontal = dx != 0;
    const FocusStop* best = nullptr;
    float bestScore = std::numeric_limits<float>::max(), bestCentres = bestScore;
    for (const FocusStop& s : stops) {
        if (&s == from || !s.widget) continue;
        const Vector2 delta = Centre(s.widget.Get()) - c;
        const float along = delta.x * d.x + delta.y * d.y;
        // The dot product is positive on the side being moved to, so stops behind, or level within
        // a pixel, drop out. Moving right from a column therefore ignores the rest of that column.
        if (along <= 1.f) continue;
        const float across = std::fabs(delta.x * d.y - delta.y * d.x);
        const Extent b = ExtentOf(s.widget.Get());
        const float gapX = Gap(a.x0, a.x1, b.x0, b.x1), gapY = Gap(a.y0, a.y1, b.y0, b.y1);
        // Moving right, a stop 40 pixels away in the same row scores 40, while one 10 away but 20
        // higher scores 10 + 2 * 20 = 50 and loses.
        const float score = horizontal ? gapX + 2.f * gapY : gapY + 2.f * gapX;
        const float centres = along + 2.f * across;
        // Scores less than half a pixel apart count as a tie, so 40.0 and 40.3 are decided by the
        // centres and rounding in the layout does not pick the winner.
        if (score < bestScore - 0.5f || (score < bestScore + 0.5f && centres < bestCentres)) {
            // Keeps the lowest score seen, so a run of near ties cannot let the threshold creep
            // upwards.
            bestScore = std::min(score, bestScore);
            bestCentres = centres;
            best = &s;
        }
    }
    if (best) focused_ = best->object;
}

// Plays the whole tap at the widget's centre, in the order 0, 2, 3. A delivery may destroy the
// object, so keep is tested before each later one. Sliders are ignored, since they react to Step
// instead.
void WidgetSystem::ActivateFocus(const FocusStop& stop) {
    if (stop.role != 1 || !stop.widget) return;
    SceneObject* o = stop.object.Get();
    Widget* w = stop.widget.Get();
    Ref<SceneObject> keep(o);
    const Vector2 pos = Centre(w);
    Deliver(o, w, 0, -3, pos, false);
    if (keep) Deliver(o, w, 2, -3, pos, false);
    if (keep) Deliver(o, w, 3, -3, pos, false);
}

// The order matters: touches hide the highlight, the stops are rebuilt, a lost focus is repaired,
// and only then are moves and activation applied to a valid stop. Keys named in consumed are
// skipped.
void WidgetSystem::ProcessFocus(const std::vector<std::string>& consumed) {
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) focusVisible_ = false;

    std::vector<FocusStop> stops = FocusStops();
    if (stops.empty()) {
        // Forgetting the screen as well makes the next one with stops start at its first stop,
        // even if it is the same screen again.
        focused_.Reset();
        focusScreen_.Reset();
        return;
    }
    SceneObject* screen = ScreenOf(stops.front().object.Get());
    auto find = [&stops](const SceneObject* o) -> FocusStop* {
        for (FocusStop& s : stops)
            if (s.object.Get() == o) return &s;
        return nullptr;
    };
    if (focusScreen_.Get() != screen || !find(focused_.Get())) {
        // A new screen starts on its first stop; a stop that went away
        // hands the focus to the stop nearest to where it was.
        FocusStop* pick = &stops.front();
        // lastFocusPos_ means something only once a stop has been remembered, which focusHad_
        // records. Squared distances suffice for finding the nearest.
        if (focusScreen_.Get() == screen && focusHad_) {
            float bestD = std::numeric_limits<float>::max();
            for (FocusStop& s : stops) {
                const float dd = (Centre(s.widget.Get()) - lastFocusPos_).SqrMagnitude();
                if (dd < bestD) {
                    bestD = dd;
                    pick = &s;
                }
            }
        }
        focusScreen_ = Ref<SceneObject>(screen);
        focused_ = pick->object;
    }

    std::vector<std::pair<int, int>> moves;
    bool activate = false;
    for (const InputEvent& ev : Input::FrameEvents()) {
        if (ev.kind != InputEvent::Kind::KeyDown || !Input::GetKeyDown(ev.name)) continue;
        if (std::find(consumed.begin(), consumed.end(), ev.name) != consumed.end()) continue;
        int dx, dy;
        if (NavDirection(ev.name, dx, dy)) moves.emplace_back(dx, dy);
        else if (IsActivateKey(ev.name)) activate = true;
    }
    // The left stick steps like the D-pad: one step per push past the
    // press threshold (y up is a negative "lefty", as the joystick reads it).
    const float sx = Input::PadAxis("leftx"), sy = -Input::PadAxis("lefty");
    const float m = std::max(std::fabs(sx), std::fabs(sy));
    if (stickArmed_ && m >= kStickPress) {
        stickArmed_ = false;
        // The larger axis decides and a tie goes sideways, so a diagonal push gives one step
        // instead of two.
        if (std::fabs(sx) >= std::fabs(sy)) moves.emplace_back(sx > 0 ? 1 : -1, 0);
        else moves.emplace_back(0, sy > 0 ? 1 : -1);
    } else if (m <= kStickRelease) {
        stickArmed_ = true;
    }

    for (auto [dx, dy] : moves) {
        if (!focusVisible_) {
            focusVisible_ = true;  // the first press shows where the focus is
            continue;
        }
        FocusStop* cur = find(focused_.Get());
        // Left and right change a focused slider's value, so only up and down can move the focus
        // off it.
        if (cur && cur->role == 2 && dx != 0 && dy == 0) {
            if (auto* sl = cur->object->GetComponent<Slider>()) sl->Step(dx);
            continue;
        }
        MoveFocus(stops, dx, dy);
    }
    // Runs after the moves, so Right and Return in one frame activate the newly reached stop.
    // Several activate keys in one frame still give one activation.
    if (activate) {
        if (!focusVisible_) {
            focusVisible_ = true;
        } else if (FocusStop* cur = find(focused_.Get())) {
            FocusStop copy = *cur;
            ActivateFocus(copy);
        }
    }
    // Looked up again because a move or an activation may have changed the focus. The position is
    // what a later frame searches from if this stop disappears.
    if (FocusStop* cur = find(focused_.Get()); cur && cur->widget) {
        lastFocusPos_ = Centre(cur->widget.Get());
        focusHad_ = true;
    }
}

void WidgetSystem::DrawFocus(QuadBatcher& out) const {
    if (!focusVisible_ || !focused_ || !focused_->ActiveInHierarchy()) return;
    Widget* w = focused_->GetComponent<Widget>();
    if (!w) return;
    Vector2 c[4];
    w->ScreenCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // The frame grows with the screen but never gets thinner than at 720 pixels: at a height of
    // 1440, k is 2, giving a 12 pixel margin and 6 pixel bars.
    const float k = std::max(1.f, Input::ScreenSize().y / 720.f);
    const float pad = 6 * k, t = 3 * k;
    x0 -= pad;
    y0 -= pad;
    x1 += pad;
    y1 += pad;
    const uint32_t rgba = PackColor(Color{1.f, 0.82f, 0.38f, 0.95f});
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto bar = [&](float ax, float ay, float bx, float by) {
        const Vector2 p[4] = {{ax, ay}, {ax, by}, {bx, by}, {bx, ay}};
        out.AddQuad(TextureHandle{}, p, uv, rgba);
    };
    out.SetClip({});
    bar(x0, y0, x1, y0 + t);
    bar(x0, y1 - t, x1, y1);
    // The side bars fit between the top and bottom ones; overlapping corners would blend the
    // translucent colour twice.
    bar(x0, y0 + t, x0 + t, y1 - t);
    bar(x1 - t, y0 + t, x1, y1 - t);
}

}  // namespace engine
