/*
 * Builds the editor's widgets once in code and then copies the editor's state into them each
 * frame. Build lays out the panels with Box, Text and Button and connects their events to
 * LevelEditor calls; the panel itself changes no item. LateUpdate runs the other way, reading the
 * title, field values and status from the editor, so a handler need not refresh any widget. The
 * focused field is the exception: editing_ marks it, and its text is left to the user.
 */
#include "editor/EditorPanel.h"

#include "editor/LevelEditor.h"
#include "editor/LevelItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"
#include "game/EnumNames.h"
#include "game/InteractItemType.h"

namespace pellum::levelmaker {

namespace {
// In UI units, on the 720 short side set in Build.
constexpr float kLeftWidth = 180, kRightWidth = 330;
const engine::Color kPanelColour{0.08f, 0.09f, 0.11f, 0.86f};
const engine::Color kButtonColour{0.24f, 0.27f, 0.33f, 1};
const engine::Color kFieldColour{0.15f, 0.16f, 0.2f, 1};
}  // namespace

// The pivot {0, 1} is the top left corner, so x and y place that corner and y goes negative
// downwards. A box with some alpha also takes the pointer, which keeps clicks on a panel from
// passing through it.
engine::SceneObject* EditorPanel::Box(const std::string& name, engine::SceneObject* parent, float x, float y, float w,
                                      float h, float alpha) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    o->GetTransform()->SetLocalPosition({x, y, 0});
    auto* s = o->AddComponent<engine::Sprite>();
    s->SetSize(w, h);
    s->pivot = {0, 1};
    engine::Color c = kPanelColour;
    c.a = alpha;
    s->color = c;
    s->raycastTarget = alpha > 0;
    return o;
}

engine::Label* EditorPanel::Text(engine::SceneObject* parent, const std::string& text, float x, float y, float w,
                                 int size, int align) {
    engine::SceneObject* o = engine::SceneObject::Create("Text");
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    o->GetTransform()->SetLocalPosition({x, y, 0});
    auto* l = o->AddComponent<engine::Label>();
    l->text = text;
    l->fontSize = size;
    l->alignment = align;
    l->overflow = engine::Label::ClampContent;
    // The height follows the font: size 14 gives 20.
    l->SetSize(w, static_cast<float>(size) + 6);
    l->pivot = {0, 1};
    return l;
}

void EditorPanel::Button(engine::SceneObject* parent, const std::string& name, const std::string& text, float x,
                         float y, float w, float h, std::function<void()> click) {
    engine::SceneObject* o = Box(name, parent, x, y, w, h, 1);
    o->GetComponent<engine::Sprite>()->color = kButtonColour;
    auto* b = o->AddComponent<engine::Button>();
    b->onClick.Connect([click](engine::SceneObject*) { click(); });
    engine::Label* l = Text(o, text, 0, -(h - 16) / 2 + 1, w, 14, engine::Label::Center);
    // Replaces the size and place that Text was given, so the label covers the button but for one
    // unit above and below: 24 high in a button of 26.
    l->SetSize(w, h - 2);
    l->GetTransform()->SetLocalPosition({0, -1, 0});
}

void EditorPanel::Build() {
    engine::SceneObject* root = Owner();
    root->AddComponent<engine::UIRoot>()->referenceShortSide = 720;
    // The handlers below capture this reference by value and test it, so a click after the editor
    // has gone does nothing.
    engine::Ref<LevelEditor> e = editor;

    // Left: the item types.
    engine::SceneObject* left = Box("AddPanel", root, 0, 0, kLeftWidth, 720, kPanelColour.a);
    auto* la = left->AddComponent<engine::Anchor>();
    la->side = {0, 1};
    Text(left, "Add item", 10, -6, kLeftWidth - 20, 16, engine::Label::Left);
    const auto& types = EnumInfo<InteractItemType>::kMembers;
    float y = -30;
    for (const auto& [name, type] : types) {
        const InteractItemType t = type;
        Button(left, "Add_" + std::string(name), std::string(name), 8, y, kLeftWidth - 16, 19, [e, t] {
            if (e) e->Add(t);
        });
        // Buttons 19 high at steps of 21.5: with 31 types the last starts at -30 - 30 * 21.5 =
        // -675 and ends at -694, inside the panel's 720. A few more types would run over the
        // bottom.
        y -= 21.5f;
    }

    // Right: the selected item.
    engine::SceneObject* right = Box("Inspector", root, 0, 0, kRightWidth, 720, kPanelColour.a);
    auto* ra = right->AddComponent<engine::Anchor>();
    ra->side = {1, 1};
    // The pivot is the left edge, so the panel is moved back by its own width to end at the right
    // side of the screen.
    ra->offset = {-kRightWidth, 0};
    inspector_ = right;
    title_ = Text(right, "Nothing selected", 10, -6, kRightWidth - 20, 16, engine::Label::Left);
    y = -34;
    for (const std::string& f : LevelEditor::FieldNames()) {
        Text(right, f, 10, y - 4, 96, 13, engine::Label::Left);
        // Starts at 104 and is 330 - 114 = 216 wide, so it ends at 320, 10 short of the panel's
        // edge.
        engine::SceneObject* box = Box("Field_" + f, right, 104, y, kRightWidth - 114, 24, 1);
        box->GetComponent<engine::Sprite>()->color = kFieldColour;
        auto* input = box->AddComponent<engine::InputField>();
        engine::Label* shown = Text(box, "", 6, -3, kRightWidth - 126, 13, engine::Label::Left);
        input->label = shown;
        // The handler outlives the loop, so it takes a copy of the name rather than the loop's
        // reference.
        const std::string field = f;
        input->onSubmit.Connect([e, field](const std::string& text) {
            if (e) e->SetField(field, text);
        });
        fields_.emplace_back(f, engine::Ref<engine::InputField>(input));
        y -= 29;
    }
    y -= 8;
    // Two columns with gaps of 10: bw = (330 - 30) / 2 = 150, so they start at 10 and 170 and the
    // second ends at 320.
    const float bw = (kRightWidth - 30) / 2;
    Button(right, "AddPoint", "+ point", 10, y, bw, 26, [e] { if (e) e->AddPoint(); });
    Button(right, "RemovePoint", "- point", 20 + bw, y, bw, 26, [e] { if (e) e->RemovePoint(); });
    y -= 32;
    Button(right, "Duplicate", "Duplicate (Ctrl+D)", 10, y, bw, 26, [e] { if (e) e->DuplicateSelected(); });
    Button(right, "Delete", "Delete (Del)", 20 + bw, y, bw, 26, [e] { if (e) e->DeleteSelected(); });
    y -= 32;
    Button(right, "RotateLeft", "Turn -15 (Q)", 10, y, bw, 26, [e] { if (e) e->Rotate(-LevelEditor::kRotateStep); });
    Button(right, "RotateRight", "Turn +15 (E)", 20 + bw, y, bw, 26, [e] { if (e) e->Rotate(LevelEditor::kRotateStep); });
    y -= 32;
    Button(right, "Raise", "Raise (R)", 10, y, bw, 26, [e] { if (e) e->Raise(LevelEditor::kRaiseStep); });
    Button(right, "Lower", "Lower (F)", 20 + bw, y, bw, 26, [e] { if (e) e->Raise(-LevelEditor::kRaiseStep); });

    // Top: file and history.
    constexpr float kTool = 150;
    // Four buttons of 150 with gaps of 4: the width is 4 * 154 + 8 = 624, and the buttons start at
    // 6, 160, 314 and 468. The last ends at 618, leaving 6 as on the left. A fifth button needs
    // the 4 changed here and in the offset below.
    engine::SceneObject* top = Box("Toolbar", root, 0, 0, 4 * (kTool + 4) + 8, 36, kPanelColour.a);
    auto* ta = top->AddComponent<engine::Anchor>();
    ta->side = {0.5f, 1};
    ta->offset = {-(4 * (kTool + 4) + 8) / 2.f, 0};
    Button(top, "Save", "Save (Ctrl+S)", 6, -5, kTool, 26, [e] { if (e) e->Save(); });
    Button(top, "Undo", "Undo (Ctrl+Z)", 10 + kTool, -5, kTool, 26, [e] { if (e) e->Undo(); });
    Button(top, "Redo", "Redo (Ctrl+Shift+Z)", 14 + 2 * kTool, -5, kTool, 26, [e] { if (e) e->Redo(); });
    Button(top, "Play", "Play-test (F5)", 18 + 3 * kTool, -5, kTool, 26, [e] { if (e) e->PlayTest(); });

    // Bottom: status and keys.
    const float sw = 1280 - kLeftWidth - kRightWidth;
    engine::SceneObject* bottom = Box("StatusBar", root, 0, 0, sw, 46, kPanelColour.a);
    auto* sa = bottom->AddComponent<engine::Anchor>();
    sa->side = {0, 0};
    // Raised by its own height of 46, because the pivot is at the top.
    sa->offset = {kLeftWidth, 46};
    status_ = Text(bottom, "", 10, -4, sw - 20, 14, engine::Label::Left);
    Text(bottom, "Click: select   Drag: move   Q/E turn   R/F raise/lower   WASD/arrows pan   Z/X orbit   =/- zoom",
         10, -24, sw - 20, 12, engine::Label::Left);
}

// Needs the exact field name; an unknown one gives null.
engine::InputField* EditorPanel::Field(const std::string& name) const {
    for (const auto& [n, f] : fields_)
        if (n == name) return f.Get();
    return nullptr;
}

void EditorPanel::LateUpdate() {
    LevelEditor* e = editor.Get();
    if (!e) return;
    LevelItem* sel = e->Selected();
    if (title_) {
        std::string t = sel ? "Selected: " + sel->resName() + " #" + std::to_string(e->SelectedIndex()) : "Nothing selected";
        if (sel && e->SelectedPoint() >= 0) t += ", point " + std::to_string(e->SelectedPoint());
        title_->SetText(t);
    }
    for (const auto& [name, f] : fields_) {
        if (!f) continue;
        if (f->IsFocused()) {
            // A field taken up starts empty: typing replaces the value.
            if (editing_ != f.Get()) {
                // Done only in the first frame of focus. Clearing the text in later frames would
                // wipe what is being typed. The old value goes into the status line first, as the
                // field no longer shows it.
                editing_ = f.Get();
                e->status = "Editing " + name + " (was \"" + e->FieldText(name) + "\"): Return applies, Escape keeps it";
                f->SetText("");
            }
            continue;
        }
        // Forgetting the field lets it start empty again next time. The comparison matters when
        // focus moves: a field later in the list must not clear the mark just set for an earlier
        // one.
        if (editing_ == f.Get()) editing_ = nullptr;
        // This also ends an edit: after Escape the unchanged value comes back, and after Return
        // the value that SetField left is shown.
        const std::string v = e->FieldText(name);
        if (f->text != v) f->SetText(v);
    }
    if (status_) status_->SetText(e->level + (e->Dirty() ? " (changed)" : "") + "   " + e->status);
}

}  // namespace pellum::levelmaker
