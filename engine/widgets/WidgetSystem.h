#pragma once
// The widget layer's engine system. Add it after the InputSystem:
//   engine.AddSystem(&inputSystem); engine.AddSystem(&widgetSystem);
// One instance is current at a time (the last constructed one alive).
//
// Each frame:
//   FrameBegin (after input is applied):
//     1. every active UIRoot is fitted to Input::ScreenSize();
//     2. layout pass: labels measure, grids waiting to lay out do so,
//        anchors apply;
//     3. touches are hit-tested against the drawn widgets, topmost first
//        (panel alpha ~0 and panel clips exclude); a touch that begins on
//        a widget belongs to it until it ends, and the game should ignore
//        it (IsTouchOverUI / IsPointerOverUI);
//     4. replayed taps (Input::Taps(), "ScreenClass/ObjectName") click
//        their button;
//     5. shortcut keys click buttons; a focused input field takes keys;
//     6. keyboard and pad focus (below) moves or activates;
//     7. joysticks and action buttons send their reports (TouchControls.h).
//   AfterLateUpdate: the layout pass again, then the overlay
//     (Overlay2D::List()) is filled with every visible widget in draw order.
//   The overlay list is cleared at FrameBegin (anything left there is last
//   frame's).
//
// Replayed taps: the screen is the first active object below a UI root,
// breadth first, whose name or one of whose components' simple type name
// is ScreenClass; the button is the first active object below it, depth
// first, named ObjectName that has a button, toggle or other touch
// handler. It then gets down, up and click exactly as from a touch at its
// centre. A tap that finds nothing logs a warning.
//
// Focus: every screen can be worked without a pointer. The focus stops are
// the visible, touchable buttons (enabled, `navigable`), toggles, pop-up
// lists and sliders of the topmost screen that has any, leaving out
// full-screen hit areas and screens that hold an active joystick (the
// in-game controls, whose keys move the girl). Up/Down/Left/Right, the
// pad's D-pad and a push of its left stick move the focus to the nearest
// stop in that direction, edge to edge (a focused slider takes Left/Right
// as steps);
// Return, Space, Keypad Enter and "pad:a" activate it as a tap at its
// centre would. Keys that clicked a shortcut button this frame are not
// used again. The focus is drawn as a frame around its widget, shown from
// the first focus key and hidden again by a touch or mouse press. A new
// screen starts on its first stop in hierarchy order.
//
// SetInputEnabled(false) switches all UI input off: touches are ignored
// (captured ones are cancelled), taps and shortcut keys do nothing, the
// touch controls end their reports. IsPointerOverUI still answers by
// geometry, so the game keeps ignoring touches on widgets.
// Main thread only.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Geometry.h"
#include "engine/widgets/Signal.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Widget;
class Panel;
class SceneObject;
class Joystick;
class ActionButton;
class Button;
class InputField;
class Anchor;
class Grid;
struct DrawList2D;

struct WidgetDrawStats {
    int widgets = 0;   // widgets laid out in the last pass
    int drawn = 0;     // widgets that added geometry
    int commands = 0;  // draw commands in the overlay after the last draw
    int vertices = 0;
};

class WidgetSystem : public EngineSystem {
public:
    WidgetSystem();
    ~WidgetSystem() override;
    WidgetSystem(const WidgetSystem&) = delete;
    WidgetSystem& operator=(const WidgetSystem&) = delete;
    static WidgetSystem* Current();

    void FrameBegin() override;
    void AfterLateUpdate() override;

    // The global UI input switch (on at start).
    static void SetInputEnabled(bool enabled);
    static bool InputEnabled();
    // Whether a touch at `screen` (pixels, origin bottom-left) would land
    // on a widget, as of the latest layout pass.
    static bool IsPointerOverUI(Vector2 screen);
    // Whether this finger's touch belongs to a widget (began on one), or,
    // for a touch no widget took, is over one now.
    static bool IsTouchOverUI(int fingerId);
    // The topmost touchable widget at `screen`, or nullptr.
    Widget* HitTest(Vector2 screen) const;

    // "ScreenClass/ObjectName" for a clicked object: the name of its
    // ancestor directly below a UI root, and its own name.
    static std::string TapNameFor(const SceneObject* clicked);
    // The object a tap on "ScreenClass/ObjectName" would land on now: the
    // first active button of that name on the first active screen of that
    // class; nullptr when there is none or UI input is off.
    static SceneObject* FindTapTarget(const std::string& tap);
    // Whether the object's widget was laid out and drawn in the last layout
    // pass (active, not under a hidden action button).
    static bool IsShown(const SceneObject* obj);
    // Every delivered button click (touch, tap or key), after the button's
    // own onClick: what a recorder writes as taps.
    static Signal<SceneObject*>& Clicks();

    // The focused stop while the focus is shown, else nullptr.
    static SceneObject* FocusedObject();
    // Focuses `obj` and shows the focus (nullptr hides it).
    static void SetFocus(SceneObject* obj);

    static InputField* FocusedField();
    static void SetFocusedField(InputField* field);

    // Runs a layout pass now (also fits roots); Draw appends the overlay.
    void Layout();
    void Draw(DrawList2D& out);
    const WidgetDrawStats& Stats() const { return stats_; }

private:
    struct PanelEntry {
        Panel* panel = nullptr;  // nullptr for a root's implicit panel
        int depth = 0;
        int order = 0;
        int rank = 0;
        float alpha = 1;
        Rect clip;  // screen pixels; width <= 0: none
    };
    struct Item {
        Ref<Widget> widget;
        int panel = 0;
        int order = 0;
        float scale = 1;
        bool hittable = false;
    };
    void Collect(SceneObject* obj, int panel, float scale, bool hidden);
    void ProcessTouches();
    void CancelCaptures();
    void ProcessTaps();
    SceneObject* TapTarget(const std::string& tap, std::string* why) const;
    // Returns the keys that clicked a shortcut button.
    std::vector<std::string> ProcessKeys();
    struct FocusStop {
        Ref<SceneObject> object;
        Ref<Widget> widget;
        int role = 0;   // 1 taps, 2 slider
        int order = 0;  // hierarchy order
    };
    std::vector<FocusStop> FocusStops() const;
    void ProcessFocus(const std::vector<std::string>& consumed);
    void MoveFocus(const std::vector<FocusStop>& stops, int dx, int dy);
    void ActivateFocus(const FocusStop& stop);
    void DrawFocus(class QuadBatcher& out) const;
    void Deliver(SceneObject* obj, Widget* w, int kind, int finger, Vector2 pos, bool canceled);

    std::vector<PanelEntry> panels_;
    std::vector<Item> items_;
    std::vector<Ref<Anchor>> anchors_;
    std::vector<Ref<Grid>> grids_;
    std::vector<Ref<Joystick>> joysticks_;
    std::vector<Ref<ActionButton>> actionButtons_;
    std::vector<std::pair<Ref<Button>, int>> keyButtons_;  // button, traversal order
    std::vector<Ref<SceneObject>> screenRoots_;            // objects directly below UI roots
    int order_ = 0;
    std::vector<uint32_t> rolesScratch_;

    struct Capture {
        Ref<SceneObject> object;
        Ref<Widget> widget;
    };
    std::unordered_map<int, Capture> captures_;
    std::vector<int> seenFingers_;
    bool inputEnabled_ = true;
    Ref<InputField> focus_;
    Ref<SceneObject> focused_, focusScreen_;
    bool focusVisible_ = false, focusHad_ = false, stickArmed_ = true;
    Vector2 lastFocusPos_;
    Signal<SceneObject*> clicks_;
    WidgetDrawStats stats_;
    WidgetSystem* previous_ = nullptr;
};

}  // namespace engine
