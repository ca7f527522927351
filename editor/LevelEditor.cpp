/*
 * Edits one level through a maker that holds the laid-out items. Open loads the scene and then the
 * list, and ready_ holds back drags and Change until both are in. An edit is either a Change call
 * or a drag from PointerDown to PointerUp; both hand a before and an after Snapshot to history_. A
 * snapshot is the list as text plus the selected index, so Undo and Redo rebuild the items, and a
 * LevelItem pointer must not be kept across them. savedText_ holds the last stored text for Dirty.
 */
#include "editor/LevelEditor.h"

#include "editor/DownloadHelper.h"
#include "editor/LevelFile.h"
#include "editor/LevelItem.h"
#include "editor/LevelMaker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetSystem.h"
#include "game/IDataCell.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"
#include "game/InteractItem.h"

#include <algorithm>
#include <cmath>

namespace pellum::levelmaker {

namespace {

bool Ctrl() { return engine::Input::GetKey("Left Ctrl") || engine::Input::GetKey("Right Ctrl"); }
bool Shift() { return engine::Input::GetKey("Left Shift") || engine::Input::GetKey("Right Shift"); }

// Ray against box: the entry distance, or a negative value for a miss.
float RayBox(const engine::Ray& r, const engine::Bounds& b) {
    const engine::Vector3 lo = b.Min(), hi = b.Max();
    // Narrows one interval of distances axis by axis. From (0,10,0) straight down onto a box
    // spanning y 0 to 1, the y axis gives 10 and 9, swapped to 9 and 10, so the result is 9.
    float tmin = -1e30f, tmax = 1e30f;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it starts
        // outside them; otherwise this axis sets no limit.
        if (std::fabs(d[i]) < 1e-8f) {
            if (o[i] < l[i] || o[i] > h[i]) return -1;
            continue;
        }
        float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // The intervals no longer overlap, so the ray leaves the box on one axis before entering
        // it on another.
        if (tmin > tmax) return -1;
    }
    // The whole box lies behind the origin.
    if (tmax < 0) return -1;
    // An origin inside the box gives 0, which PickItem still takes as a hit.
    return std::max(tmin, 0.f);
}

}  // namespace

void LevelEditor::Open(const std::string& levelName, const std::string& path) {
    level = levelName;
    filePath = path;
    // The editor has to outlive the scene load started below.
    Owner()->DontDestroyOnLoad();
    engine::SceneObject* makerObj = engine::SceneObject::Create("LevelMaker");
    maker = makerObj->AddComponent<LevelMaker>();
    auto* loader = makerObj->AddComponent<DownloadHelper>();
    maker->downloadHelper = loader;
    maker->textAsset = levelName;
    LevelMaker::Instances = maker;

    engine::SceneObject* camObj = engine::SceneObject::Create("EditorCamera");
    camObj->SetTag("MainCamera");
    camObj->DontDestroyOnLoad();
    camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.18f, 0.22f, 1};
    camera->farClipPlane = 400;
    // A soft light from above, so items stand out in dark scenes.
    engine::SceneObject* lightObj = engine::SceneObject::Create("EditorLight");
    lightObj->DontDestroyOnLoad();
    lightObj->GetTransform()->SetEulerAngles({60, 30, 0});
    auto* light = lightObj->AddComponent<engine::Light>();
    light->lightType = engine::LightType::Directional;
    light->intensity = 0.6f;

    // The callback tests this Ref before touching the editor, which may be gone by the time the
    // load finishes.
    engine::Ref<LevelEditor> self(this);
    loader->LoadScene(levelName, [self] {
        if (!self) return;
        LevelEditor& e = *self;
        if (e.maker && e.maker->downloadHelper) e.maker->downloadHelper->currentScene = e.level;
        std::vector<std::shared_ptr<InteractItem>> list;
        // A failed load is only a warning: the editor still becomes ready and the author can build
        // the list from nothing.
        if (!LevelFile::Load(e.filePath, list))
            engine::Log::Warning("Level editor: " + e.level + " starts with an empty item list");
        e.maker->SetInnerList(list);
        // Taken from the laid-out items rather than the file, so a file that is merely formatted
        // differently does not make a fresh level look changed.
        e.savedText_ = e.Snapshot().list;
        e.history_.Clear();
        // Look at the start point, else at the middle of the items.
        engine::Bounds all;
        bool any = false;
        for (auto& r : e.maker->_scenceInteractList) {
            if (!r) continue;
            if (r->_data->type == InteractItemType::StartPoint) {
                e.focus = r->GetTransform()->Position();
                // Cleared so that the bounds gathered from earlier items do not replace the start
                // point as focus after the loop.
                any = false;
                break;
            }
            engine::Vector3 p = r->GetTransform()->Position();
            // The first position starts the box, so a default box never takes part. Items at x 10
            // and 20 give a centre of 15.
            if (!any) all = engine::Bounds(p, {});
            else all.Encapsulate(p);
            any = true;
        }
        if (any) e.focus = all.center;
        e.ready_ = true;
        e.status = "Opened " + e.level + " (" + std::to_string(list.size()) + " items)";
        engine::Log::Info("Level editor: " + e.status);
    });
    // Gives the camera a pose at once instead of leaving it to the first LateUpdate.
    PlaceCamera();
}

// ---- selection ----

LevelItem* LevelEditor::Selected() const { return selected_.Get(); }

int LevelEditor::SelectedIndex() const { return maker && selected_ ? maker->IndexOf(selected_.Get()) : -1; }

// The point index belongs to the previous item's path, so it is dropped even when the same item is
// selected again.
void LevelEditor::Select(LevelItem* item) {
    selected_ = item;
    selectedPoint_ = -1;
}

engine::Bounds LevelEditor::ItemBounds(LevelItem* item) {
    std::vector<engine::Renderer*> rs;
    item->Owner()->GetComponentsInChildren<engine::Renderer>(rs);
    engine::Bounds b;
    bool any = false;
    for (auto* r : rs) {
        engine::Bounds rb = r->GetBounds();
        // A renderer with empty bounds would otherwise stretch the box to wherever those bounds
        // lie.
        if (rb.Size() == engine::Vector3::Zero()) continue;
        if (!any) b = rb;
        else b.Encapsulate(rb);
        any = true;
    }
    // Gives an item with nothing visible a box that PickItem can still hit.
    if (!any) b = engine::Bounds(item->GetTransform()->Position() + engine::Vector3{0, 0.5f, 0}, {0.6f, 1.f, 0.6f});
    return b;
}

LevelItem* LevelEditor::PickItem(engine::Vector2 screen) const {
    if (!camera || !maker) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    LevelItem* best = nullptr;
    float bestT = 1e30f;
    for (auto& r : maker->_scenceInteractList) {
        if (!r) continue;
        const float t = RayBox(ray, ItemBounds(r.Get()));
        // RayBox reports a miss as -1, hence the lower test. On equal distances the item earlier
        // in the list wins.
        if (t >= 0 && t < bestT) {
            bestT = t;
            best = r.Get();
        }
    }
    return best;
}

int LevelEditor::PickPoint(engine::Vector2 screen) const {
    LevelItem* item = Selected();
    // Points can be picked only on the selected item, and only while its path is switched on.
    if (!item || !item->enableMove || !camera) return -1;
    const auto pts = item->LocalPoints();
    int best = -1;
    // Starting at the limit makes it the cut-off: a point exactly 14 pixels away still counts, one
    // at 15 does not. Between equally near points the later one wins.
    float bestD = kPointPickPixels;
    for (size_t i = 0; i < pts.size(); ++i) {
        const engine::Vector3 s = camera->WorldToScreenPoint(pts[i]);
        // A point behind the camera can still project to a screen position near the pointer.
        if (s.z <= 0) continue;
        const float d = engine::Vector2::Distance({s.x, s.y}, screen);
        if (d <= bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Meets the click ray with the horizontal plane at the given height. On false, out is left
// untouched. From y 10 with direction y -0.5 and height 0, t is (0 - 10) / -0.5 = 20.
bool LevelEditor::FloorHit(engine::Vector2 screen, float height, engine::Vector3* out) const {
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    // A level ray never reaches the plane, and the division would blow up.
    if (std::fabs(ray.direction.y) < 1e-5f) return false;
    const float t = (height - ray.origin.y) / ray.direction.y;
    // The plane lies behind the camera, as when pointing above the horizon.
    if (t <= 0) return false;
    *out = ray.GetPoint(t);
    return true;
}

// ---- pointer ----

void LevelEditor::PointerDown(engine::Vector2 screen) {
    if (!ready_) return;
    dragMoved_ = false;
    // The before state for a point drag; the selected item does not change in that case.
    dragBefore_ = Snapshot();
    // Points are tried before items, so a point lying over an item's box can still be grabbed.
    const int point = PickPoint(screen);
    if (point >= 0) {
        selectedPoint_ = point;
        drag_ = Drag::Point;
        dragHeight_ = Selected()->LocalPoints()[point].y;
        return;
    }
    LevelItem* item = PickItem(screen);
    Select(item);
    // Taken again after Select so that undoing the drag brings back this item as the selected one.
    dragBefore_ = Snapshot();
    if (!item) {
        drag_ = Drag::None;
        return;
    }
    drag_ = Drag::Item;
    const engine::Vector3 pos = item->GetTransform()->Position();
    dragHeight_ = pos.y;
    engine::Vector3 hit;
    // Keeps the grabbed spot under the pointer. An item at (2,0,3) hit at (1.5,0,3) gets offset
    // (0.5,0,0) and does not jump on the first move.
    dragOffset_ = FloorHit(screen, dragHeight_, &hit) ? pos - hit : engine::Vector3::Zero();
    dragOffset_.y = 0;
}

void LevelEditor::PointerMove(engine::Vector2 screen) {
    LevelItem* item = Selected();
    if (drag_ == Drag::None || !item) return;
    engine::Vector3 hit;
    // Without a hit the item stays at its last place, and this move does not count towards
    // dragMoved_.
    if (!FloorHit(screen, dragHeight_, &hit)) return;
    if (drag_ == Drag::Item) {
        engine::Vector3 p = hit + dragOffset_;
        p.y = dragHeight_;
        item->GetTransform()->SetPosition(p);
    } else {
        // A point takes the hit position directly, without an offset, so it snaps under the
        // pointer.
        item->SetLocalPoint(selectedPoint_, {hit.x, dragHeight_, hit.z});
    }
    dragMoved_ = true;
}

void LevelEditor::PointerUp(engine::Vector2 screen) {
    // A plain click has dragMoved_ false and leaves no undo step.
    if (drag_ != Drag::None && dragMoved_) {
        // Applies the release position before the after snapshot is taken, so the recorded step
        // ends where the item really rests.
        PointerMove(screen);
        const EditorSnapshot after = Snapshot();
        history_.Record(dragBefore_, after);
        status = drag_ == Drag::Item ? "Moved " + Selected()->resName() : "Moved point " + std::to_string(selectedPoint_);
    }
    drag_ = Drag::None;
    // Frees the slot so that HandlePointer can accept the next touch.
    dragFinger_ = -1;
}

// ---- commands ----

EditorSnapshot LevelEditor::Snapshot() const {
    EditorSnapshot s;
    if (!maker) return s;
    // Text and an index stay valid after Restore has replaced the items, which pointers would not.
    s.list = LevelFile::Text(maker->InnerList());
    s.selected = SelectedIndex();
    return s;
}

// Replaces the laid-out items with the given records. An index outside the new list, including -1,
// leaves nothing selected.
void LevelEditor::Restore(const std::vector<std::shared_ptr<InteractItem>>& list, int selected) {
    maker->ClearAll();
    maker->SetInnerList(list);
    Select(selected >= 0 && selected < static_cast<int>(maker->_scenceInteractList.size())
               ? maker->_scenceInteractList[selected].Get()
               : nullptr);
}

void LevelEditor::Restore(const EditorSnapshot& s) {
    Restore(IDataCell::DeserializeList<InteractItem>(s.list), s.selected);
}

// The one path for command edits: snapshot, edit, snapshot, record. The edit runs before this
// returns, so lambdas may capture the caller's locals by reference. It must set the new selection
// itself, because the second snapshot stores it. Nothing runs before the level is ready.
void LevelEditor::Change(const std::function<void()>& edit, const std::string& what) {
    if (!ready_) return;
    const EditorSnapshot before = Snapshot();
    edit();
    history_.Record(before, Snapshot());
    status = what;
}

void LevelEditor::Rotate(float degrees) {
    LevelItem* item = Selected();
    if (!item) return;
    // World space keeps the turn about the true vertical even for a tilted item.
    Change([&] { item->GetTransform()->Rotate(engine::Vector3::Up(), degrees, engine::Transform::Space::World); },
           "Turned " + item->resName());
}

void LevelEditor::Raise(float dy) {
    LevelItem* item = Selected();
    if (!item) return;
    Change([&] { item->GetTransform()->SetPosition(item->GetTransform()->Position() + engine::Vector3{0, dy, 0}); },
           dy > 0 ? "Raised " + item->resName() : "Lowered " + item->resName());
}

// Height is forced to 0 because focus may carry the height of a start point; new items go on the
// ground plane.
engine::Vector3 LevelEditor::ViewCentre() const {
    engine::Vector3 p = focus;
    p.y = 0;
    return p;
}

// Returns null before the level is ready or when the maker gives no item.
LevelItem* LevelEditor::Add(InteractItemType type) {
    if (!ready_) return nullptr;
    LevelItem* added = nullptr;
    Change(
        [&] {
            auto rec = std::make_shared<InteractItem>();
            rec->type = type;
            rec->position = ViewCentre();
            rec->scale = engine::Vector3::One();
            // The new record starts with a collider entry in its parameter list.
            rec->parameters.push_back(std::make_shared<IIParam_Collider>());
            added = maker->AddInteract();
            if (added) added->SetInnerData(rec);
            // Selected inside the edit, so redo also brings the new item back selected.
            Select(added);
        },
        "Added " + std::string(EnumToName(type)));
    return added;
}

void LevelEditor::DeleteSelected() {
    LevelItem* item = Selected();
    if (!item) return;
    // Copied while the item still exists, for use in the message.
    const std::string name = item->resName();
    Change(
        [&] {
            maker->RemoveInteract(item);
            maker->ClearNull();
            // Clears the selection before the after snapshot, which therefore stores -1.
            Select(nullptr);
        },
        "Deleted " + name);
}

LevelItem* LevelEditor::DuplicateSelected() {
    LevelItem* item = Selected();
    if (!item) return nullptr;
    LevelItem* copy = nullptr;
    Change(
        [&] {
            // Works on a clone, so later edits to the copy leave the original's record alone.
            auto rec = item->InnerData()->Clone();
            // Shifted before the record is applied: an item at x 3 gets its copy at x 4 instead of
            // exactly on top of it.
            rec->position.x += kDuplicateOffset;
            copy = maker->AddInteract();
            if (copy) copy->SetInnerData(rec);
            Select(copy);
        },
        "Duplicated " + item->resName());
    return copy;
}

void LevelEditor::AddPoint() {
    LevelItem* item = Selected();
    if (!item) return;
    Change(
        [&] {
            auto& pts = item->_param_Move->points;
            // The first point sits at the item's own origin, later ones one unit along x: after
            // (2,0,0) comes (3,0,0).
            engine::Vector3 next = pts.empty() ? engine::Vector3::Zero() : pts.back() + engine::Vector3{1, 0, 0};
            pts.push_back(next);
            // Grows pointParams only if it matched points before the push. With 2 and 2, points is
            // now 3 and 2 + 1 matches, so one is added; 2 points without params stay without. A
            // first point on two empty lists also gets one.
            if (item->_param_Move->pointParams.size() + 1 == pts.size()) item->_param_Move->pointParams.emplace_back();
            item->enableMove = true;
            selectedPoint_ = static_cast<int>(pts.size()) - 1;
        },
        "Added a patrol point");
}

void LevelEditor::RemovePoint() {
    LevelItem* item = Selected();
    if (!item || item->_param_Move->points.empty()) return;
    Change(
        [&] {
            auto& m = *item->_param_Move;
            // The index is checked because typing a shorter list into the points field leaves
            // selectedPoint_ as it was. With no usable selection the last point goes: of 4 points,
            // index 3.
            const size_t at = selectedPoint_ >= 0 && selectedPoint_ < static_cast<int>(m.points.size())
                                  ? static_cast<size_t>(selectedPoint_)
                                  : m.points.size() - 1;
            m.points.erase(m.points.begin() + static_cast<long>(at));
            // Drops the entry at the same index so the remaining ones stay beside their points;
            // the list may be shorter or empty.
            if (at < m.pointParams.size()) m.pointParams.erase(m.pointParams.begin() + static_cast<long>(at));
            selectedPoint_ = -1;
        },
        "Removed a patrol point");
}

// Calls Restore directly instead of Change, so stepping through the history is not recorded as a
// new edit.
void LevelEditor::Undo() {
    if (!history_.CanUndo()) return;
    Restore(history_.Undo());
    status = "Undone";
}

void LevelEditor::Redo() {
    if (!history_.CanRedo()) return;
    Restore(history_.Redo());
    status = "Redone";
}

// Compares content, so undoing back to the saved state counts as unchanged. Each call writes the
// whole list out as text.
bool LevelEditor::Dirty() const { return ready_ && Snapshot().list != savedText_; }

bool LevelEditor::Save() {
    if (!ready_) return false;
    auto list = maker->InnerList();
    if (!LevelFile::Save(filePath, list)) {
        status = "Save failed: see the log";
        return false;
    }
    // Updated only after the write succeeded; a failed save leaves the level marked as changed.
    savedText_ = LevelFile::Text(list);
    status = "Saved " + filePath;
    return true;
}

void LevelEditor::PlayTest() {
    if (!ready_) return;
    if (!playTest) {
        status = "Play-test needs the game (run as game --edit LEVEL)";
        return;
    }
    // The play-test gets only the level's name and runs the saved list, so unsaved edits are
    // written first and a failed save cancels the start.
    if (Dirty() && !Save()) return;
    status = "Play-testing " + level + " (Escape or F5 returns)";
    if (!playTest->StartPlayTest(level)) status = "Play-test could not start";
}

void LevelEditor::ReturnFromPlayTest() {
    // Read before ClearAll removes the items; the index finds the same entry again in the reloaded
    // list.
    const int sel = SelectedIndex();
    // Blocks drags and Change while there are no items to work on.
    ready_ = false;
    engine::Ref<LevelEditor> self(this);
    maker->ClearAll();
    maker->downloadHelper->LoadScene(level, [self, sel] {
        if (!self) return;
        std::vector<std::shared_ptr<InteractItem>> list;
        LevelFile::Load(self->filePath, list);
        // history_ is left alone here, so steps made before the play-test can still be undone.
        self->Restore(list, sel);
        self->ready_ = true;
        self->status = "Back from the play-test";
    });
}

// ---- frame ----

void LevelEditor::Update() {
    HandlePointer();
    HandleKeys();
}

void LevelEditor::HandlePointer() {
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (dragFinger_ < 0 && t.phase == engine::TouchPhase::Began) {
            // Leaves touches on widgets to the widgets; another touch in the same frame may still
            // start a drag.
            if (engine::WidgetSystem::Current() && engine::WidgetSystem::IsTouchOverUI(t.fingerId)) continue;
            dragFinger_ = t.fingerId;
            PointerDown(t.position);
            // Nothing was grabbed, so the slot is released at once instead of waiting for this
            // finger to lift.
            if (drag_ == Drag::None) dragFinger_ = -1;
        } else if (t.fingerId == dragFinger_) {
            if (t.phase == engine::TouchPhase::Moved) PointerMove(t.position);
            else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) PointerUp(t.position);
        }
    }
}

void LevelEditor::HandleKeys() {
    using engine::Input;
    // Typed letters belong to the text field; without this, typing would turn, raise and pan.
    if (engine::WidgetSystem::FocusedField()) return;
    const bool ctrl = Ctrl();
    if (ctrl && Input::GetKeyDown("S")) Save();
    if (ctrl && Input::GetKeyDown("Z")) {
        if (Shift()) Redo();
        else Undo();
    }
    if (ctrl && Input::GetKeyDown("Y")) Redo();
    if (ctrl && Input::GetKeyDown("D")) DuplicateSelected();
    if (Input::GetKeyDown("Delete")) DeleteSelected();
    if (Input::GetKeyDown("Escape")) Select(nullptr);
    if (Input::GetKeyDown("F5")) PlayTest();
    // Keeps shortcuts apart from view keys: Ctrl+S must not also pan back, Ctrl+D pan right or
    // Ctrl+Z turn the view.
    if (ctrl) return;
    if (Input::GetKeyDown("Q")) Rotate(-kRotateStep);
    if (Input::GetKeyDown("E")) Rotate(kRotateStep);
    if (Input::GetKeyDown("R")) Raise(kRaiseStep);
    if (Input::GetKeyDown("F")) Raise(-kRaiseStep);
    // The view.
    const float dt = 1.f / 60.f;
    // Panning scales with distance so it looks equally fast at any zoom. At distance 18 it is 18 *
    // 0.8 / 60 = 0.24 units a frame.
    const float pan = distance * 0.8f * dt;
    const float yawRad = yaw * 3.14159265f / 180.f;
    // Ground directions relative to the view: at yaw 0 forward is +z and right is +x, at yaw 90
    // forward is +x and right is -z.
    const engine::Vector3 fwd{std::sin(yawRad), 0, std::cos(yawRad)}, right{std::cos(yawRad), 0, -std::sin(yawRad)};
    if (Input::GetKey("W") || Input::GetKey("Up")) focus = focus + fwd * pan;
    if (Input::GetKey("S") || Input::GetKey("Down")) focus = focus - fwd * pan;
    if (Input::GetKey("D") || Input::GetKey("Right")) focus = focus + right * pan;
    if (Input::GetKey("A") || Input::GetKey("Left")) focus = focus - right * pan;
    if (Input::GetKey("Z")) yaw -= 90 * dt;
    if (Input::GetKey("X")) yaw += 90 * dt;
    // Held between 4 and 80, so the camera can neither pass through focus nor pull away without
    // end; a frame changes it by 0.2.
    if (Input::GetKey("=") || Input::GetKey("Page Up")) distance = std::max(4.f, distance - 12 * dt);
    if (Input::GetKey("-") || Input::GetKey("Page Down")) distance = std::min(80.f, distance + 12 * dt);
}

void LevelEditor::LateUpdate() {
    PlaceCamera();
    UpdatePreviews();
}

// Steps back from focus against the view direction, which keeps focus in the middle of the
// picture. At pitch 55 and distance 18 the camera is about 14.7 above it and 10.3 behind.
void LevelEditor::PlaceCamera() {
    if (!camera) return;
    const engine::Quaternion rot = engine::Quaternion::Euler({pitch, yaw, 0});
    camera->GetTransform()->SetRotation(rot);
    camera->GetTransform()->SetPosition(focus - (rot * engine::Vector3::Forward()) * distance);
}

void LevelEditor::UpdatePreviews() {
    // The selected item's box collider: a black box at alpha 0.2 in the
    // item's space (kept outside the item, so it never counts as the item's
    // own geometry).
    if (!colliderPreview_) {
        // Built on first use and then reused; it is kept over scene loads, such as the one after a
        // play-test.
        engine::SceneObject* o = engine::SceneObject::Create("EditorColliderPreview");
        o->DontDestroyOnLoad();
        o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Cube");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        auto m = engine::Material::Create("Unlit/Transparent");
        m->SetColor("_Color", {0, 0, 0, 0.2f});
        m->dontSave = true;
        r->SetSharedMaterial(m);
        r->castShadows = false;
        r->receiveShadows = false;
        colliderPreview_ = o;
    }
    LevelItem* item = Selected();
    // Sphere and Mesh colliders get no preview, since a box would show the wrong shape.
    const bool show = item && item->enableCollider &&
                      (item->_param_Collider->colliderType == IIParam_Collider::ColliderType::Box ||
                       item->_param_Collider->colliderType == IIParam_Collider::ColliderType::Default);
    colliderPreview_->SetActive(show);
    if (!show) return;
    engine::Transform* it = item->GetTransform();
    engine::Transform* pt = colliderPreview_->GetTransform();
    // The preview is no child of the item, so place, turn and scale are carried over by hand each
    // frame.
    pt->SetPosition(it->TransformPoint(item->_param_Collider->center));
    pt->SetRotation(it->Rotation());
    const engine::Vector3 ls = it->LossyScale(), sz = item->_param_Collider->size;
    // The lower limit keeps a flat or negative side visible: scale (2,1,1) with size (1,2,0) gives
    // (2,2,0.01).
    pt->SetLocalScale({std::max(0.01f, ls.x * sz.x), std::max(0.01f, ls.y * sz.y), std::max(0.01f, ls.z * sz.z)});
}

}  // namespace pellum::levelmaker
