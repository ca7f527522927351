#pragma once
// EditorPanel: the level editor's widgets, built in code under a UI root:
//   - left, "Add": one button per item type (all 31), adding it at the
//     view's centre;
//   - right, the selected item: one text field per record field
//     (LevelEditor::FieldNames; Return applies the typed text), and buttons
//     for patrol points (+ point, - point), Duplicate and Delete;
//   - top: Save, Undo, Redo, Play; bottom: the status line and the keys.
// Fields show the current values every frame unless they have the
// keyboard; a field taken up starts empty (typing replaces the value,
// Escape keeps it). Replay taps name the part and the button:
// "AddPanel/Add_<Type>", "Inspector/Field_<name>", "Inspector/AddPoint",
// "Inspector/RemovePoint", "Inspector/Duplicate", "Inspector/Delete",
// "Inspector/RotateLeft", "Inspector/RotateRight", "Inspector/Raise",
// "Inspector/Lower", "Toolbar/Save", "Toolbar/Undo", "Toolbar/Redo",
// "Toolbar/Play".
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class InputField;
class Label;
class SceneObject;
}  // namespace engine

namespace pellum::levelmaker {

class LevelEditor;

class EditorPanel : public engine::Component {
public:
    engine::Ref<LevelEditor> editor;

    // Builds the widgets below this object (which gets the UI root).
    void Build();
    void LateUpdate() override;

    engine::InputField* Field(const std::string& name) const;

private:
    engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, float x, float y, float w, float h,
                             float alpha);
    engine::Label* Text(engine::SceneObject* parent, const std::string& text, float x, float y, float w, int size,
                        int align);
    void Button(engine::SceneObject* parent, const std::string& name, const std::string& text, float x, float y,
                float w, float h, std::function<void()> click);

    std::vector<std::pair<std::string, engine::Ref<engine::InputField>>> fields_;
    engine::Ref<engine::Label> title_, status_;
    engine::Ref<engine::SceneObject> inspector_;
    engine::InputField* editing_ = nullptr;  // compared only, never followed
};

}  // namespace pellum::levelmaker
