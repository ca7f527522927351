#pragma once
// LevelEditor: the authoring view of one level (`game --edit LEVEL`). It
// loads the level scene and lays the level's item list out under a
// LevelMaker, then lets the author:
//   - select an item by clicking it (the topmost whose visible bounds the
//     click ray meets first); clicking empty floor clears the selection;
//   - drag it on the floor plane (its height stays), rotate it about the
//     vertical in 15 degree steps, raise or lower it by 0.25;
//   - add an item of any type at the view's centre, delete, duplicate
//     (one unit along +x);
//   - edit its record through text fields (FieldNames());
//   - drag its patrol points (drawn as lines), add and remove points;
//   - undo and redo every change (a drag is one step);
//   - save the list through the canonical writer, atomically, keeping the
//     previous file as "<file>.bak" (LevelFile);
//   - play-test: save, then hand over to the PlayTestPort, which runs the
//     level and comes back (ReturnFromPlayTest).
// Keys (ignored while a text field has the keyboard): Ctrl+S save, Ctrl+Z
// undo, Ctrl+Shift+Z or Ctrl+Y redo, Delete delete, Ctrl+D duplicate, Q / E
// rotate -15 / +15 degrees, R / F raise / lower, W A S D or the arrows pan
// the view, Z / X turn it, "=" / "-" (or Page Up / Page Down) zoom, Escape
// clear the selection, F5 play-test.
// Pointer input is the first touch (the left mouse button) that does not
// begin on a widget. Main thread only.
#include "editor/EditorHistory.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "game/InteractItemType.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class SceneObject;
}  // namespace engine

namespace pellum::levelmaker {

class InteractItem;
class LevelItem;
class LevelMaker;

// What the editor asks of the game to play-test a level; the game binary
// implements it (the editor sits below the game flow).
class PlayTestPort {
public:
    virtual ~PlayTestPort() = default;
    // Starts the saved level; false when it cannot.
    virtual bool StartPlayTest(const std::string& level) = 0;
};

class LevelEditor : public engine::Component {
public:
    static constexpr float kRotateStep = 15.f;
    static constexpr float kRaiseStep = 0.25f;
    static constexpr float kDuplicateOffset = 1.f;
    static constexpr float kPointPickPixels = 14.f;

    std::string level;
    std::string filePath;
    engine::Ref<LevelMaker> maker;
    engine::Ref<engine::Camera> camera;
    PlayTestPort* playTest = nullptr;
    std::string status;  // the last message, for the status line

    // The view: looking at `focus` from `distance`, turned `yaw` degrees
    // about the vertical and tilted down `pitch` degrees.
    engine::Vector3 focus;
    float yaw = 0, pitch = 55, distance = 18;

    // Builds the maker, its loader and the camera under this object, loads
    // the scene `levelName` and then the list at `path`. Ready() once both
    // are there.
    void Open(const std::string& levelName, const std::string& path);
    bool Ready() const { return ready_; }

    // Selection.
    LevelItem* Selected() const;
    int SelectedIndex() const;
    void Select(LevelItem* item);
    int SelectedPoint() const { return selectedPoint_; }
    LevelItem* PickItem(engine::Vector2 screen) const;
    // The selected item's path point nearest the screen point within
    // kPointPickPixels, or -1.
    int PickPoint(engine::Vector2 screen) const;
    // The visible bounds of an item in world space (a small box at its
    // position when it shows nothing).
    static engine::Bounds ItemBounds(LevelItem* item);

    // Pointer (screen pixels, origin bottom-left).
    void PointerDown(engine::Vector2 screen);
    void PointerMove(engine::Vector2 screen);
    void PointerUp(engine::Vector2 screen);

    // Commands; each one is an undo step.
    void Rotate(float degrees);
    void Raise(float dy);
    LevelItem* Add(InteractItemType type);
    void DeleteSelected();
    LevelItem* DuplicateSelected();
    void AddPoint();
    void RemovePoint();
    void Undo();
    void Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    bool Save();
    bool Dirty() const;
    void PlayTest();
    // Back from a play-test: the list is read again from the saved file.
    void ReturnFromPlayTest();

    // Record fields as text. Names: "type" (read only), "displayName",
    // "modelId", "mode", "simpleData", "simpleData2", "simpleData3",
    // "collider" (None, Default, Box, Sphere, Mesh), "center", "size"
    // ("x,y,z"), "radius", "isTrigger" (true/false), "move" (None, Once,
    // Loop, Pingpong), "costTime", "points" ("x,y,z; x,y,z" in the item's
    // space), "camera" (the camera record's JSON, empty for none).
    static const std::vector<std::string>& FieldNames();
    std::string FieldText(const std::string& field) const;
    // False (and a status message, nothing changed) for text the field cannot take.
    bool SetField(const std::string& field, const std::string& text);

    EditorSnapshot Snapshot() const;
    void Restore(const EditorSnapshot& s);

    void Update() override;
    void LateUpdate() override;

private:
    void Change(const std::function<void()>& edit, const std::string& what);
    void Restore(const std::vector<std::shared_ptr<InteractItem>>& list, int selected);
    void HandleKeys();
    void HandlePointer();
    void PlaceCamera();
    void UpdatePreviews();
    bool FloorHit(engine::Vector2 screen, float height, engine::Vector3* out) const;
    engine::Vector3 ViewCentre() const;

    EditorHistory history_;
    engine::Ref<LevelItem> selected_;
    int selectedPoint_ = -1;
    bool ready_ = false;
    std::string savedText_;
    // Pointer drag state.
    enum class Drag { None, Item, Point } drag_ = Drag::None;
    int dragFinger_ = -1;
    bool dragMoved_ = false;
    float dragHeight_ = 0;
    engine::Vector3 dragOffset_;
    EditorSnapshot dragBefore_;
    engine::Ref<engine::SceneObject> colliderPreview_;
};

}  // namespace pellum::levelmaker
