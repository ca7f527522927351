/*
 * Runs the widget layer for a frame: it gathers the active UI tree into flat lists, sorts them
 * into draw order, routes touches, named taps and keys to handlers, and fills the overlay draw
 * list. FrameBegin lays out first because hit tests, taps and key buttons read the lists Layout
 * builds; AfterLateUpdate lays out again and draws. Items refer to panels by index into panels_,
 * so that vector keeps its order and only the ranks are sorted. The lists hold weak references
 * that are checked on use, since handlers may destroy objects midway.
 */
#include "engine/widgets/WidgetSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetDraw.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <typeinfo>

namespace engine {

namespace {

// The system that the static functions act on. Systems nest: each remembers the one before it and
// puts it back when destroyed, which relies on destruction in reverse order of creation.
WidgetSystem* g_current = nullptr;
// Panels with a final alpha at or below this are skipped by Draw, HitTest and the key buttons
// alike, so what is not drawn cannot be pressed.
constexpr float kInvisible = 0.001f;

enum PointerKind { kDown = 0, kDrag = 1, kUp = 2, kClick = 3 };

// A width of 0 or less means "no clip", so the other rect is returned whole. For the same reason
// an empty overlap cannot be expressed as a rect and is reported through `empty`, which is left
// alone otherwise. {0,0,100,100} and {50,50,100,100} give {50,50,50,50}.
Rect Intersect(const Rect& a, const Rect& b, bool& empty) {
    if (a.width <= 0) return b;
    if (b.width <= 0) return a;
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) {
        empty = true;
        return a;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool HasHandler(const SceneObject* o) {
    for (auto& c : o->Components())
        if (c->IsAlive() && c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

}  // namespace

WidgetSystem::WidgetSystem() : previous_(g_current) { g_current = this; }

WidgetSystem::~WidgetSystem() {
    if (g_current == this) g_current = previous_;
}

WidgetSystem* WidgetSystem::Current() { return g_current; }

void WidgetSystem::SetInputEnabled(bool enabled) {
    // Only the flag changes here; touches already captured are cancelled by the next FrameBegin.
    // With no current system the request is dropped and InputEnabled reports true.
    if (g_current) g_current->inputEnabled_ = enabled;
}

bool WidgetSystem::InputEnabled() { return g_current ? g_current->inputEnabled_ : true; }

Signal<SceneObject*>& WidgetSystem::Clicks() {
    // Stands in when there is no current system, so callers get a valid reference. Subscriptions
    // made on it do not move to a system created later.
    static Signal<SceneObject*> none;
    return g_current ? g_current->clicks_ : none;
}

InputField* WidgetSystem::FocusedField() { return g_current ? g_current->focus_.Get() : nullptr; }

void WidgetSystem::SetFocusedField(InputField* field) {
    if (!g_current) return;
    InputField* old = g_current->focus_.Get();
    // Stored before the old field is told, so code run by Unfocus already sees the new focus.
    g_current->focus_ = Ref<InputField>(field);
    if (old && old != field) old->Unfocus();
}

std::string WidgetSystem::TapNameFor(const SceneObject* clicked) {
    if (!clicked) return {};
    const Transform* t = clicked->GetTransform();
    // Climbs to the ancestor directly below the UIRoot, or to the topmost object if there is no
    // root. A button Buy somewhere under the screen Shop gives "Shop/Buy", the form TapTarget
    // takes apart.
    const Transform* screen = t;
    while (screen->Parent() && !screen->Parent()->Owner()->GetComponent<UIRoot>()) screen = screen->Parent();
    return screen->Owner()->Name() + "/" + clicked->Name();
}

// ---- layout ----

namespace {

enum Role : uint32_t {
    kRoleWidget = 1u << 0,
    kRolePanel = 1u << 1,
    kRoleHandler = 1u << 2,
    kRoleAnchor = 1u << 3,
    kRoleGrid = 1u << 4,
    kRoleJoystick = 1u << 5,
    kRoleActionButton = 1u << 6,
    kRoleButton = 1u << 7,
};

// What a component is to the widget layer depends only on its dynamic
// type: work it out once per type instead of casting every frame.
uint32_t RolesOf(Component* c) {
    struct Entry {
        const std::type_info* type;
        uint32_t roles;
    };
    static std::vector<Entry> cache;
    const std::type_info* t = &typeid(*c);
    // Compares type_info addresses only; a second address for the same type would merely add
    // another entry with the same roles.
    for (const Entry& e : cache)
        if (e.type == t) return e.roles;
    uint32_t r = 0;
    if (dynamic_cast<Widget*>(c)) r |= kRoleWidget;
    if (dynamic_cast<Panel*>(c)) r |= kRolePanel;
    if (dynamic_cast<PointerHandler*>(c)) r |= kRoleHandler;
    if (dynamic_cast<Anchor*>(c)) r |= kRoleAnchor;
    if (dynamic_cast<Grid*>(c)) r |= kRoleGrid;
    if (dynamic_cast<Joystick*>(c)) r |= kRoleJoystick;
    if (dynamic_cast<ActionButton*>(c)) r |= kRoleActionButton;
    if (dynamic_cast<Button*>(c)) r |= kRoleButton;
    cache.push_back({t, r});
    return r;
}

}  // namespace

// Walks the tree depth first, parents before children. `panel` is the index of the nearest
// enclosing panel and `hidden` is inherited by the whole subtree. An inactive object ends the walk
// for everything below it.
void WidgetSystem::Collect(SceneObject* obj, int panel, float scale, bool hidden) {
    if (!obj->ActiveSelf()) return;
    const auto& comps = obj->Components();
    // The scratch is only read before recursing into the children.
    std::vector<uint32_t>& roles = rolesScratch_;
    size_t n = comps.size();
    roles.resize(n);
    uint32_t any = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        // A dead or disabled component counts as having no role, but the object's children are
        // still visited.
        roles[i] = c->IsAlive() && c->Enabled() ? RolesOf(c) : 0;
        any |= roles[i];
    }
    int mine = panel;
    if (any & (kRoleActionButton | kRolePanel)) {
        // A hidden action button's subtree is laid out but not drawn or touched.
        for (size_t i = 0; i < n; ++i)
            if ((roles[i] & kRoleActionButton) && !static_cast<ActionButton*>(comps[i].get())->Visible()) hidden = true;
        // Only the first enabled panel on an object counts. It is found before the widgets are
        // gathered, so widgets on the panel's own object belong to it whatever the component
        // order.
        for (size_t i = 0; i < n; ++i)
            if (roles[i] & kRolePanel) {
                auto* p = static_cast<Panel*>(comps[i].get());
                PanelEntry e;
                e.panel = p;
                e.depth = p->depth;
                e.order = static_cast<int>(panels_.size());
                e.rank = mine;  // parent index until ranks are assigned
                panels_.push_back(e);
                mine = e.order;
                break;
            }
    }
    if (any) {
        bool handler = false;
        // Marks where this object's own items begin, so that a handler found later in the
        // component list can make them all hittable.
        size_t firstItem = items_.size();
        for (size_t i = 0; i < n; ++i) {
            uint32_t r = roles[i];
            if (!r) continue;
            Component* c = comps[i].get();
            if (r & kRoleAnchor) anchors_.emplace_back(static_cast<Anchor*>(c));
            if (r & kRoleGrid) grids_.emplace_back(static_cast<Grid*>(c));
            // Anchors and grids are taken before this test, so a hidden subtree keeps its layout
            // while its widgets, handlers and controls are left out.
            if (hidden) continue;
            if (r & kRoleWidget) {
                auto* w = static_cast<Widget*>(c);
                Item it;
                it.widget = Ref<Widget>(w);
                it.panel = mine;
                it.order = order_++;
                it.scale = scale;
                it.hittable = w->raycastTarget;
                items_.push_back(std::move(it));
            }
            // A handler that currently refuses the pointer does not make its widgets hittable,
            // though raycastTarget still can.
            if ((r & kRoleHandler) && dynamic_cast<PointerHandler*>(c)->AcceptsPointer()) handler = true;
            if (r & kRoleJoystick) joysticks_.emplace_back(static_cast<Joystick*>(c));
            if (r & kRoleActionButton) actionButtons_.emplace_back(static_cast<ActionButton*>(c));
            // order_ is the running widget count at this point, not a position in the sorted
            // items_.
            if ((r & kRoleButton) && !static_cast<Button*>(c)->keys.empty())
                keyButtons_.emplace_back(Ref<Button>(static_cast<Button*>(c)), order_);
        }
        if (handler)
            for (size_t i = firstItem; i < items_.size(); ++i) items_[i].hittable = true;
    }
    // Children inherit `mine`, which is this object's panel if it has one and otherwise the panel
    // passed in.
    for (Transform* ch : obj->GetTransform()->Children()) Collect(ch->Owner(), mine, scale, hidden);
}

// Rebuilds every list from scratch. The order matters: collect, let widgets measure themselves,
// reposition grids, apply anchors, then resolve clips, which need the final transforms, and sort
// last.
void WidgetSystem::Layout() {
    panels_.clear();
    items_.clear();
    anchors_.clear();
    grids_.clear();
    joysticks_.clear();
    actionButtons_.clear();
    keyButtons_.clear();
    screenRoots_.clear();
    order_ = 0;
    Vector2 screen = Input::ScreenSize();
    for (UIRoot* root : UIRoot::ActiveRoots()) {
        root->Fit(screen);
        PanelEntry implicit;
        // Each root gets a panel entry without a component, for widgets that have no Panel of
        // their own. Its depth is the entry's default and rank -1 marks it as having no parent.
        implicit.order = static_cast<int>(panels_.size());
        implicit.rank = -1;
        panels_.push_back(implicit);
        // The root's direct children are the starting points for TapTarget's search.
        for (Transform* ch : root->GetTransform()->Children()) screenRoots_.emplace_back(ch->Owner());
        Collect(root->Owner(), implicit.order, root->Scale(), false);
    }

    // Sizes have to be settled before grids and anchors position anything by them.
    for (auto& it : items_)
        if (Widget* w = it.widget.Get()) w->PrepareLayout(it.scale);
    for (auto& g : grids_)
        if (g && g->RepositionPending()) g->Reposition();
    for (auto& a : anchors_)
        if (a) a->Apply();

    // Alphas and clips flow from parent panels (always earlier in the list).
    std::vector<bool> empty(panels_.size(), false);
    for (size_t i = 0; i < panels_.size(); ++i) {
        PanelEntry& e = panels_[i];
        int parent = e.rank;
        float parentAlpha = parent >= 0 ? panels_[static_cast<size_t>(parent)].alpha : 1.f;
        Rect parentClip = parent >= 0 ? panels_[static_cast<size_t>(parent)].clip : Rect{};
        // Being clipped away is inherited: once a panel is out, all panels nested in it are out
        // too.
        bool out = parent >= 0 && empty[static_cast<size_t>(parent)];
        e.alpha = parentAlpha;
        e.clip = parentClip;
        if (e.panel) {
            e.alpha *= e.panel->alpha;
            // Written back for Panel::FinalAlpha. It is the plain product of alphas, before the
            // zero for a clipped-away panel is applied below.
            e.panel->finalAlpha_ = e.alpha;
            if (e.panel->clipping) {
                const Rect& r = e.panel->clipRect;
                Transform* t = e.panel->GetTransform();
                Vector3 a = t->TransformPoint({r.x, r.y, 0}), b = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
                // Taking the minimum and the absolute difference keeps the size positive when a
                // negative scale swaps the two corners.
                Rect own{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                // A clip without area must become `out`; passed on as a rect, its zero width would
                // mean no clipping at all.
                if (own.width <= 0 || own.height <= 0) out = true;
                else e.clip = Intersect(parentClip, own, out);
            }
        }
        if (out) e.alpha = 0;  // fully clipped: neither drawn nor touchable
        empty[i] = out;
    }
    // Sorts indices rather than panels_, because items refer to panels by position. Depths 0, 5, 2
    // give the draw order 0, 2, 1 and so the ranks 0, 2, 1. Equal depths keep hierarchy order, and
    // the panels of all roots are sorted together.
    std::vector<int> byDraw(panels_.size());
    std::iota(byDraw.begin(), byDraw.end(), 0);
    std::stable_sort(byDraw.begin(), byDraw.end(), [this](int a, int b) {
        return panels_[static_cast<size_t>(a)].depth < panels_[static_cast<size_t>(b)].depth;
    });
    // From here rank is the draw position. The parent index it held is no longer needed, since the
    // loop above has finished with it.
    for (size_t r = 0; r < byDraw.size(); ++r) panels_[static_cast<size_t>(byDraw[r])].rank = static_cast<int>(r);

    // Sorts by panel rank, then widget depth, then collection order. Depth therefore competes only
    // within one panel: a widget of depth 100 still lies under every widget of a later panel.
    std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
        int ra = panels_[static_cast<size_t>(a.panel)].rank, rb = panels_[static_cast<size_t>(b.panel)].rank;
        if (ra != rb) return ra < rb;
        int da = a.widget ? a.widget->depth : 0, db = b.widget ? b.widget->depth : 0;
        if (da != db) return da < db;
        return a.order < b.order;
    });
    stats_.widgets = static_cast<int>(items_.size());
}

void WidgetSystem::Draw(DrawList2D& out) {
    QuadBatcher batch(out);
    // The list may already hold geometry, so the statistics are taken as differences from these
    // counts.
    size_t v0 = out.vertices.size(), c0 = out.commands.size();
    int drawn = 0;
    for (const Item& it : items_) {
        // A widget may have been destroyed since the layout that listed it.
        Widget* w = it.widget.Get();
        if (!w) continue;
        const PanelEntry& p = panels_[static_cast<size_t>(it.panel)];
        if (p.alpha <= kInvisible) continue;
        batch.SetClip(p.clip);
        size_t before = out.vertices.size();
        w->Fill(batch, p.alpha, it.scale);
        // Counts only widgets that added vertices; a plain Widget adds none.
        if (out.vertices.size() > before) ++drawn;
    }
    DrawFocus(batch);
    stats_.drawn = drawn;
    stats_.commands = static_cast<int>(out.commands.size() - c0);
    stats_.vertices = static_cast<int>(out.vertices.size() - v0);
}

Widget* WidgetSystem::HitTest(Vector2 screen) const {
    // items_ is in draw order, so walking it backwards meets the topmost widget first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hittable) continue;
        Widget* w = it->widget.Get();
        // The list dates from the last layout, and a handler may have deactivated the object
        // since.
        if (!w || !w->Owner()->ActiveInHierarchy()) continue;
        const PanelEntry& p = panels_[static_cast<size_t>(it->panel)];
        if (p.alpha <= kInvisible) continue;
        if (p.clip.width > 0 && !(screen.x >= p.clip.x && screen.x <= p.clip.x + p.clip.width &&
                                  screen.y >= p.clip.y && screen.y <= p.clip.y + p.clip.height))
            continue;
        if (w->ContainsScreenPoint(screen)) return w;
    }
    return nullptr;
}

bool WidgetSystem::IsPointerOverUI(Vector2 screen) { return g_current && g_current->HitTest(screen) != nullptr; }

bool WidgetSystem::IsTouchOverUI(int fingerId) {
    if (!g_current) return false;
    // A finger that pressed a widget stays the UI's until it lifts, even after sliding off it.
    if (auto it = g_current->captures_.find(fingerId); it != g_current->captures_.end() && it->second.object) return true;
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return g_current->HitTest(t.position) != nullptr;
    return false;
}

// ---- input ----

void WidgetSystem::Deliver(SceneObject* obj, Widget* w, int kind, int finger, Vector2 pos, bool canceled) {
    if (!obj || !obj->IsAlive()) return;
    PointerEvent e;
    e.fingerId = finger;
    e.screenPosition = pos;
    // Without a live widget the local position is just the screen position and `over` is false.
    e.localPosition = w && w->IsAlive() ? w->ScreenToLocal(pos) : pos;
    e.over = w && w->IsAlive() && w->ContainsScreenPoint(pos);
    e.canceled = canceled;
    // The handlers are gathered as weak references first, because a callback may add or remove
    // components or destroy the object while the loop runs.
    std::vector<Ref<Component>> handlers;
    for (auto& c : obj->Components())
        if (c->IsAlive() && dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->Enabled()) continue;
        // Presses and clicks need an active object. Drag and up still reach an enabled handler on
        // an inactive one, so a control hidden while held can let go.
        if ((kind == kDown || kind == kClick) && !c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (kind) {
            case kDown: h->OnPointerDown(e); break;
            case kDrag: h->OnPointerDrag(e); break;
            case kUp: h->OnPointerUp(e); break;
            default: h->OnPointerClick(e); break;
        }
    }
}

void WidgetSystem::CancelCaptures() {
    // Emptied before delivery, so handlers find no captures and cannot disturb the loop.
    auto captures = std::move(captures_);
    captures_.clear();
    // The far-off position lies outside any ordinary widget, and no click follows a cancelled up.
    for (auto& [finger, cap] : captures)
        if (cap.object) Deliver(cap.object.Get(), cap.widget.Get(), kUp, finger, {-1e9f, -1e9f}, true);
}

// A finger is bound to the widget it went down on, and its later events go there wherever it
// moves. A finger that went down elsewhere is not picked up when it slides onto a widget.
void WidgetSystem::ProcessTouches() {
    std::vector<int> seenNow;
    for (const Touch& t : Input::Touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        bool canceled = t.phase == TouchPhase::Canceled;
        auto it = captures_.find(t.fingerId);
        if (it == captures_.end()) {
            // Tells a touch that began and ended within one frame from the end of an earlier touch
            // that was not the UI's; the latter must not press anything.
            bool seen = std::find(seenFingers_.begin(), seenFingers_.end(), t.fingerId) != seenFingers_.end();
            // A touch that went down and up between two frames arrives already ended.
            if (t.phase == TouchPhase::Began || (ended && !seen)) {
                if (Widget* w = HitTest(t.position)) {
                    Capture cap{Ref<SceneObject>(w->Owner()), Ref<Widget>(w)};
                    // Recorded before the down event, so IsTouchOverUI already counts the finger
                    // inside the handler.
                    captures_[t.fingerId] = cap;
                    Deliver(cap.object.Get(), w, kDown, t.fingerId, t.position, false);
                    // Looked up again because the handler may have changed captures_. For a touch
                    // that has already ended, this lets the up and click follow in the same pass.
                    it = captures_.find(t.fingerId);
                }
            }
        } else if (!ended && t.phase == TouchPhase::Moved) {
            Deliver(it->second.object.Get(), it->second.widget.Get(), kDrag, t.fingerId, t.position, false);
        }
        if (ended && it != captures_.end()) {
            Capture cap = it->second;
            // Erased before delivery, so the handlers see the finger as released.
            captures_.erase(it);
            Deliver(cap.object.Get(), cap.widget.Get(), kUp, t.fingerId, t.position, canceled);
            // The widget may have died during the up event. A click also needs the release to fall
            // inside the widget that was pressed.
            Widget* w = cap.widget.Get();
            if (!canceled && w && w->ContainsScreenPoint(t.position))
                Deliver(cap.object.Get(), w, kClick, t.fingerId, t.position, false);
        }
        if (!ended) seenNow.push_back(t.fingerId);
    }
    // Fingers that vanished without an end (input reset) are cancelled.
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (std::find(seenNow.begin(), seenNow.end(), it->first) == seenNow.end()) {
            Capture cap = it->second;
            int finger = it->first;
            it = captures_.erase(it);
            Deliver(cap.object.Get(), cap.widget.Get(), kUp, finger, {-1e9f, -1e9f}, true);
        } else {
            ++it;
        }
    }
    // Includes fingers that hit no widget, so that their end next frame is not taken for a new
    // short tap.
    seenFingers_ = std::move(seenNow);
}

namespace {

bool IsScreenNamed(SceneObject* o, const std::string& cls) {
    // A screen can be named by its object or by the simple type name of any live component on it.
    if (o->Name() == cls) return true;
    for (auto& c : o->Components())
        if (c->IsAlive() && c->SimpleTypeName() == cls) return true;
    return false;
}

SceneObject* FindTapButton(SceneObject* o, const std::string& name) {
    if (!o->ActiveInHierarchy()) return nullptr;
    // Depth first with the parent tested before its children. An object with the right name but no
    // enabled handler is passed over and the search goes on below it.
    if (o->Name() == name && HasHandler(o)) return o;
    for (Transform* ch : o->GetTransform()->Children())
        if (SceneObject* f = FindTapButton(ch->Owner(), name)) return f;
    return nullptr;
}

}  // namespace

SceneObject* WidgetSystem::TapTarget(const std::string& tap, std::string* why) const {
    if (!inputEnabled_) {
        if (why) *why = "ignored: UI input is off";
        return nullptr;
    }
    size_t slash = tap.find('/');
    // "Shop/Buy" splits into the screen "Shop" and the button "Buy"; without a slash the whole
    // text is the screen and the button name is empty.
    std::string cls = tap.substr(0, slash), name = slash == std::string::npos ? "" : tap.substr(slash + 1);
    SceneObject* screen = nullptr;
    std::deque<SceneObject*> queue;
    for (auto& r : screenRoots_)
        if (r && r->ActiveInHierarchy()) queue.push_back(r.Get());
    // Breadth first, so the screen nearest the root wins over a deeper one of the same name. The
    // button is then sought under that screen only.
    while (!queue.empty() && !screen) {
        SceneObject* o = queue.front();
        queue.pop_front();
        if (!o->ActiveInHierarchy()) continue;
        if (IsScreenNamed(o, cls)) screen = o;
        for (Transform* ch : o->GetTransform()->Children()) queue.push_back(ch->Owner());
    }
    if (!screen) {
        if (why) *why = "no active screen " + cls;
        return nullptr;
    }
    SceneObject* target = FindTapButton(screen, name);
    if (!target && why) *why = "no active button " + name + " on " + cls;
    return target;
}

SceneObject* WidgetSystem::FindTapTarget(const std::string& tap) {
    WidgetSystem* ws = Current();
    return ws ? ws->TapTarget(tap, nullptr) : nullptr;
}

bool WidgetSystem::IsShown(const SceneObject* obj) {
    WidgetSystem* ws = Current();
    if (!ws || !obj) return false;
    // Looks for a widget of the object in the last layout. Inactive objects and hidden action
    // buttons are absent from that list; panel alpha and clipping are not considered.
    for (const Item& it : ws->items_)
        if (Widget* w = it.widget.Get(); w && w->Owner() == obj) return true;
    return false;
}

void WidgetSystem::ProcessTaps() {
    // A tap is delivered straight to its named target, without a hit test, so a widget lying on
    // top does not block it.
    for (const std::string& tap : Input::Taps()) {
        std::string why;
        SceneObject* target = TapTarget(tap, &why);
        if (!target) {
            // The "ignored" reason reads on from the tap name, while the others follow a colon.
            Log::Warning("Tap \"" + tap + "\"" + (why.starts_with("ignored") ? " " + why : ": " + why));
            continue;
        }
        // The target may be destroyed by its own down or up handler, in which case the remaining
        // events are skipped.
        Ref<SceneObject> keep(target);
        Widget* w = target->GetComponent<Widget>();
        Vector3 wp = target->GetTransform()->Position();
        Vector2 pos = w ? w->LocalToScreen(w->LocalRect().Center()) : Vector2{wp.x, wp.y};
        // Finger id -1 marks a tap that belongs to no touch.
        Deliver(target, w, kDown, -1, pos, false);
        if (keep) Deliver(target, w, kUp, -1, pos, false);
        if (keep) Deliver(target, w, kClick, -1, pos, false);
    }
}

// Returns the keys the UI has used up this frame, which FrameBegin passes on to ProcessFocus.
std::vector<std::string> WidgetSystem::ProcessKeys() {
    std::vector<std::string> downs;
    for (const InputEvent& ev : Input::FrameEvents())
        if (ev.kind == InputEvent::Kind::KeyDown && Input::GetKeyDown(ev.name) &&
            std::find(downs.begin(), downs.end(), ev.name) == downs.end())
            downs.push_back(ev.name);
    // A field that was disabled or deactivated must not go on swallowing keys.
    if (focus_ && !focus_->IsActiveAndEnabled()) focus_.Reset();
    if (InputField* f = focus_.Get()) {
        bool shift = Input::GetKey("Left Shift") || Input::GetKey("Right Shift");
        Ref<InputField> keep(f);
        // Goes through the raw events, so repeated presses all reach the field. Focus is checked
        // before each one, because a key may make the field give it up.
        for (const InputEvent& ev : Input::FrameEvents())
            if (keep && keep->IsFocused() && ev.kind == InputEvent::Kind::KeyDown) keep->OnKey(ev.name, shift);
        // With a field focused all keys count as used, and no key button is looked at.
        return downs;
    }
    if (downs.empty() || keyButtons_.empty()) return {};

    // Topmost first: by the draw position of the button's own widget.
    std::unordered_map<const SceneObject*, int> drawPos;
    // Later items overwrite earlier ones, so an object with several widgets is placed by its
    // topmost one.
    for (size_t i = 0; i < items_.size(); ++i)
        if (Widget* w = items_[i].widget.Get();
            w && panels_[static_cast<size_t>(items_[i].panel)].alpha > kInvisible)
            drawPos[w->Owner()] = static_cast<int>(i);
    std::vector<std::pair<int, Ref<Button>>> candidates;
    for (auto& [b, order] : keyButtons_) {
        if (!b) continue;
        auto it = drawPos.find(b->Owner());
        bool hasWidget = b->GetComponent<Widget>() != nullptr;
        if (hasWidget && it == drawPos.end()) continue;  // on an invisible panel
        // Buttons without a widget get -1 and so come after every drawn button.
        candidates.emplace_back(it == drawPos.end() ? -1 : it->second, b);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Button*> clicked;
    std::vector<std::string> used;
    for (const std::string& key : downs)
        for (auto& [pos, b] : candidates) {
            Button* btn = b.Get();
            // Checked again for each key, since an earlier click may have disabled or destroyed
            // this button.
            if (!btn || !btn->isEnabled || !btn->IsActiveAndEnabled()) continue;
            if (std::find(btn->keys.begin(), btn->keys.end(), key) == btn->keys.end()) continue;
            used.push_back(key);
            // A button with two of its keys pressed in one frame is clicked once, and both keys
            // still count as used. The key stops here rather than passing to a button further
            // down.
            if (std::find(clicked.begin(), clicked.end(), btn) != clicked.end()) break;
            clicked.push_back(btn);
            btn->Click();
            break;
        }
    return used;
}

void WidgetSystem::FrameBegin() {
    // Cleared at the start of the frame; Draw appends to the same list in AfterLateUpdate.
    Overlay2D::List().Clear();
    Layout();
    bool keysAllowed = true;
    if (!inputEnabled_) {
        CancelCaptures();
        // Touches that go down now are not the UI's even after input returns.
        seenFingers_.clear();
        for (const Touch& t : Input::Touches()) seenFingers_.push_back(t.fingerId);
    } else {
        ProcessTouches();
        ProcessTaps();
        std::vector<std::string> used = ProcessKeys();
        // Read after the taps and keys, as those may have set or cleared the focus. While a field
        // has it, focus handling and the keyboard side of the controls below are off.
        keysAllowed = !(focus_ && focus_->IsActiveAndEnabled());
        if (keysAllowed) ProcessFocus(used);
    }
    // Ticked even with input off and told so through the second argument.
    for (auto& j : joysticks_)
        if (j && j->IsActiveAndEnabled()) j->Tick(keysAllowed, inputEnabled_);
    for (auto& a : actionButtons_)
        if (a && a->IsActiveAndEnabled()) a->Tick(keysAllowed, inputEnabled_);
}

void WidgetSystem::AfterLateUpdate() {
    // Repeated because input handlers and updates may have moved, hidden or created widgets since
    // FrameBegin.
    Layout();
    Draw(Overlay2D::List());
}

}  // namespace engine
